#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <atomic>
#include <thread>

#include "probe_window.h"
#include "ui/app.h"
#include "ui/canvas_widget.h"
#include "ui/main_window.h"
#include "ui/test_access.h"

namespace {

using namespace ui_testing;
namespace uit = ui::test;

class WindowTest : public testing::Test {
 protected:
  void SetUp() override { Open(); }

  void Open() {
    auto probe = std::make_unique<Probe>();
    probe_ = probe.get();
    window_ = std::make_unique<ui::MainWindow>(std::move(probe));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    probe_->log.clear();
  }

  // The events logged since the last call.
  std::vector<std::string> Drain() {
    uit::Flush();
    std::vector<std::string> events;
    events.swap(probe_->log);
    return events;
  }

  fw::Controls& Controls() { return *probe_->controls; }
  QWidget* Widget(int id) { return window_->Control(id); }

  Probe* probe_ = nullptr;
  std::unique_ptr<ui::MainWindow> window_;
};

using Events = std::vector<std::string>;

TEST_F(WindowTest, TakesItsCaptionSizeAndControlsFromTheProgram) {
  EXPECT_EQ(window_->windowTitle().toStdString(), "数独解析ソフト「試験ほたゆ」 ver. 0.01");
  EXPECT_EQ(window_->size(), QSize(400, 300));
  EXPECT_EQ(window_->Image().size(), QSize(400, 300));
  EXPECT_EQ(probe_->attached, 1);
  EXPECT_EQ(window_->Control(99), nullptr);

  struct Expected {
    int id;
    QRect geometry;
    std::string text;
  };
  const Expected table[] = {
      {kAnalyse, {300, 10, 75, 30}, "解析"},          {kSize, {300, 50, 49, 24}, "3"},
      {kSizeSpin, {349, 50, 15, 24}, "3"},            {kBoxes, {300, 80, 90, 17}, "3X3をする"},
      {kSumMode, {300, 100, 90, 17}, "サム入力"},     {kDigitMode, {300, 118, 90, 17}, "9x9数値入力"},
      {kOrderGroup, {290, 140, 100, 70}, "数字の入れ方"}, {kOrderA, {294, 158, 90, 17}, "左上→右下"},
      {kLayouts, {300, 215, 90, 60}, ""},             {kLimit, {200, 50, 51, 20}, "100"},
  };
  for (const Expected& e : table) {
    ASSERT_NE(Widget(e.id), nullptr) << e.id;
    EXPECT_EQ(Widget(e.id)->geometry(), e.geometry) << e.id;
    EXPECT_EQ(Controls().Text(e.id), e.text) << e.id;
  }
  EXPECT_EQ(static_cast<QAbstractButton*>(Widget(kAnalyse))->text().toStdString(), "解析");
  auto* list = static_cast<QListWidget*>(Widget(kLayouts));
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text().toStdString(), "4重風車A");

  // Fonts: the Japanese face at the pixel size and weight of the table.
  const QFont edit_font = Widget(kSize)->font();
  EXPECT_EQ(QFontInfo(edit_font).family().toStdString(), "IPAPGothic");
  EXPECT_EQ(edit_font.pixelSize(), 16);
  EXPECT_TRUE(edit_font.bold());
  EXPECT_EQ(Widget(kAnalyse)->font().pixelSize(), 20);
  EXPECT_EQ(Widget(kBoxes)->font().pixelSize(), 12);

  // A label of size 0 sits at its place and fits its text, also a later one.
  const QRect title = Widget(kTitle)->geometry();
  EXPECT_EQ(title.topLeft(), QPoint(10, 10));
  EXPECT_GE(title.width(), 3 * 16 - 4);
  EXPECT_GE(title.height(), 16);
  EXPECT_EQ(Controls().Text(kTitle), "ラベル");
  Controls().SetText(kStatus, "書き込みあり");
  EXPECT_EQ(Widget(kStatus)->pos(), QPoint(10, 250));
  EXPECT_GE(Widget(kStatus)->width(), 6 * 12 - 6);

  EXPECT_TRUE(Controls().Checked(kSumMode));
  EXPECT_FALSE(Controls().Checked(kDigitMode));
  EXPECT_TRUE(Controls().Checked(kOrderA));
  EXPECT_FALSE(Controls().Checked(kBoxes));
  EXPECT_FALSE(Controls().Checked(kAnalyse));

  // The group box lies beneath its radio buttons although listed after them.
  EXPECT_EQ(window_->childAt(Widget(kOrderA)->geometry().center()), Widget(kOrderA));
  EXPECT_EQ(Drain(), Events{});
}

TEST_F(WindowTest, ActivatedRunsOnceAtTheFirstShow) {
  window_->hide();
  window_->show();
  EXPECT_EQ(Drain(), Events{});
  auto probe = std::make_unique<Probe>();
  Probe* p = probe.get();
  ui::MainWindow fresh(std::move(probe));
  EXPECT_EQ(p->log, Events{});
  fresh.show();
  EXPECT_EQ(p->log, Events{"activated"});
}

TEST_F(WindowTest, UserActionsReachTheHandlers) {
  uit::ClickControl(*window_, kAnalyse);
  uit::ClickControl(*window_, kBoxes);
  uit::ClickControl(*window_, kBoxes);
  EXPECT_EQ(Drain(), (Events{"button 1", "check 4 on", "check 4 off"}));

  // A radio button runs its handler when it becomes selected, not again.
  uit::ClickControl(*window_, kDigitMode);
  uit::ClickControl(*window_, kDigitMode);
  EXPECT_EQ(Drain(), Events{"radio 6"});
  EXPECT_FALSE(Controls().Checked(kSumMode));
  EXPECT_TRUE(Controls().Checked(kOrderA));  // the other group keeps its choice

  // Every click on a line counts; so does a line chosen with the keys.
  uit::ClickControl(*window_, kLayouts, 1);
  uit::ClickControl(*window_, kLayouts, 1);
  QTest::keyClick(static_cast<QListWidget*>(Widget(kLayouts)), Qt::Key_Down);
  EXPECT_EQ(Drain(), (Events{"list 10 1", "list 10 1", "list 10 2"}));
  EXPECT_EQ(Controls().Text(kLayouts), "Free");

  uit::TypeInto(*window_, kSize, "7");
  EXPECT_EQ(Drain(), Events{"edit 2 7"});
  EXPECT_EQ(Controls().Text(kSize), "7");

  // Clicks on the canvas, on a label and inside a group box (beside its
  // buttons) reach Clicked with the frame offset.
  uit::ClickAt(*window_, 40, 60);
  uit::ClickAt(*window_, 15, 15);
  uit::ClickAt(*window_, 387, 200);
  uit::ClickAt(*window_, 0, 0);
  uit::ClickAtWindowPosition(*window_, 50, 100);
  EXPECT_EQ(Drain(), (Events{"click 43 82", "click 18 37", "click 390 222", "click 3 22", "click 50 100"}));
  QTest::mouseClick(window_->Canvas(), Qt::RightButton, Qt::NoModifier, QPoint(40, 60));
  EXPECT_EQ(Drain(), Events{});
}

TEST_F(WindowTest, AHandlerErrorBecomesAMessageAndTheWindowGoesOn) {
  probe_->throw_on_button = true;
  uit::ClickControl(*window_, kAnalyse);
  ASSERT_EQ(window_->Messages().size(), 1u);
  EXPECT_EQ(window_->Messages()[0], "puzzle.txt: the file is too short");
  uit::ClickAt(*window_, 40, 60);
  EXPECT_EQ(Drain(), (Events{"button 1", "click 43 82"}));
}

TEST_F(WindowTest, ProgramChangesRunNoHandlerButSelectingARadioButton) {
  Controls().SetChecked(kOrderB, true);
  Controls().SetChecked(kOrderB, true);
  EXPECT_EQ(Drain(), Events{"radio 9"});
  EXPECT_FALSE(Controls().Checked(kOrderA));
  Controls().SetChecked(kOrderB, false);  // leaves the group with none
  EXPECT_FALSE(Controls().Checked(kOrderA));
  EXPECT_FALSE(Controls().Checked(kOrderB));
  Controls().SetChecked(kOrderA, true);
  EXPECT_EQ(Drain(), Events{"radio 8"});

  Controls().SetChecked(kBoxes, true);
  EXPECT_TRUE(Controls().Checked(kBoxes));
  Controls().SetText(kSize, "5");
  EXPECT_EQ(Controls().Text(kSizeSpin), "5");
  Controls().SetText(kSizeSpin, "6");
  EXPECT_EQ(Controls().Text(kSize), "6");
  Controls().SetText(kAnalyse, "R&D");  // shown as written, not as a shortcut
  EXPECT_EQ(Controls().Text(kAnalyse), "R&D");
  EXPECT_EQ(static_cast<QAbstractButton*>(Widget(kAnalyse))->text().toStdString(), "R&&D");
  Controls().SetText(kTitle, "<b>x</b>");  // plain text, never markup
  EXPECT_EQ(static_cast<QLabel*>(Widget(kTitle))->textFormat(), Qt::PlainText);
  Controls().SetText(99, "nothing");
  Controls().SetChecked(99, true);
  EXPECT_EQ(Drain(), Events{});

  // A list box selects by line text, else by row number, else nothing.
  const std::pair<std::string, std::string> lists[] = {
      {"Free", "Free"}, {"4重風車A", "4重風車A"}, {"0", "5重Ｘ"}, {"2", "Free"},
      {"3", ""},        {"-1", ""},              {"", ""},      {"4重", ""},
  };
  for (const auto& [set, selected] : lists) {
    Controls().SetText(kLayouts, set);
    EXPECT_EQ(Controls().Text(kLayouts), selected) << set;
  }
  EXPECT_EQ(Drain(), Events{});
}

TEST_F(WindowTest, UpDownStepsItsEditWithinItsRange) {
  uit::StepUpDown(*window_, kSizeSpin, 10);
  EXPECT_EQ(Controls().Text(kSize), "9");
  EXPECT_EQ(Drain(), (Events{"edit 2 4", "edit 2 5", "edit 2 6", "edit 2 7", "edit 2 8", "edit 2 9"}));
  uit::StepUpDown(*window_, kSizeSpin, -10);
  EXPECT_EQ(Controls().Text(kSize), "3");
  EXPECT_EQ(Drain().size(), 6u);

  // It steps from what was typed, and from its own last value when the
  // text is not a number.
  uit::TypeInto(*window_, kSize, "5");
  uit::StepUpDown(*window_, kSizeSpin, 1);
  EXPECT_EQ(Controls().Text(kSize), "6");
  uit::TypeInto(*window_, kSize, "x");
  uit::StepUpDown(*window_, kSizeSpin, 1);
  EXPECT_EQ(Controls().Text(kSize), "7");
  uit::TypeInto(*window_, kSize, "42");
  uit::StepUpDown(*window_, kSizeSpin, -1);
  EXPECT_EQ(Controls().Text(kSize), "8");
  Drain();

  // Steps of 100 up to 9000, also with the arrow keys in the edit box.
  uit::StepUpDown(*window_, kLimitSpin, 2);
  EXPECT_EQ(Controls().Text(kLimit), "300");
  uit::TypeInto(*window_, kLimit, "8950");
  QTest::keyClick(static_cast<QLineEdit*>(Widget(kLimit)), Qt::Key_Up);
  QTest::keyClick(static_cast<QLineEdit*>(Widget(kLimit)), Qt::Key_Up);
  EXPECT_EQ(Controls().Text(kLimit), "9000");
  const Events events = Drain();
  EXPECT_EQ(events.back(), "edit 12 9000");
  EXPECT_EQ(std::count(events.begin(), events.end(), "edit 12 9000"), 1);
}

TEST_F(WindowTest, OpenFileTakesQueuedAnswersAndNeverBlocksInTests) {
  window_->QueueOpenFileAnswer("/tmp/解析/数独不等式/a.txt");
  window_->QueueOpenFileAnswer(std::nullopt);
  EXPECT_EQ(Controls().OpenFile("/tmp", "txt|*.txt|all|*.*"), "/tmp/解析/数独不等式/a.txt");
  EXPECT_EQ(Controls().OpenFile("/tmp", "*.txt"), std::nullopt);
  EXPECT_EQ(Controls().OpenFile("/tmp", "*.txt"), std::nullopt);  // SOLVER_NO_MESSAGE_BOX: no dialog
}

// Calls from a worker thread act on the GUI thread in the order they were
// made: each radio handler sees the square and the label of its own step.
TEST_F(WindowTest, WorkerCallsArriveInOrder) {
  constexpr int kSteps = 60;
  std::vector<std::pair<uint32_t, std::string>> seen;
  probe_->on_radio = [&](int) {
    seen.emplace_back(window_->Image().pixel(5, 5) & 0xFFFFFFu, Controls().Text(kTitle));
  };
  auto colour = [](int i) { return static_cast<uint32_t>(0x030507 * (i + 1)); };
  fw::Canvas& canvas = *probe_->canvas;
  fw::Controls& controls = Controls();
  std::thread worker([&] {
    for (int i = 0; i < kSteps; ++i) {
      canvas.FillRect(0, 0, 10, 10, colour(i));
      controls.SetText(kTitle, std::to_string(i));
      controls.SetChecked(i % 2 == 0 ? kDigitMode : kSumMode, true);
    }
    controls.ShowMessage("解析終了");
  });
  worker.join();
  EXPECT_EQ(window_->Image().pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu) << "nothing acts before the GUI thread takes it";
  uit::Flush();
  ASSERT_EQ(seen.size(), static_cast<size_t>(kSteps));
  for (int i = 0; i < kSteps; ++i) {
    EXPECT_EQ(seen[i].first, colour(i)) << i;
    EXPECT_EQ(seen[i].second, std::to_string(i)) << i;
  }
  EXPECT_EQ(window_->Messages(), std::vector<std::string>{"解析終了"});

  // On the GUI thread a call acts at once.
  canvas.FillRect(0, 0, 10, 10, 0x123456);
  EXPECT_EQ(window_->Image().pixel(5, 5) & 0xFFFFFFu, 0x123456u);
}

// A text in its field comes from a worker as one call: the window cannot be
// painted between the field's clearing and its text.
TEST_F(WindowTest, AWorkersTextInItsFieldArrivesAsOneCall) {
  class CountCalls : public QObject {
   public:
    int calls = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      calls += e->type() == QEvent::MetaCall;
      return false;
    }
  } counter;
  uit::Flush();
  window_->installEventFilter(&counter);
  fw::Canvas& canvas = *probe_->canvas;
  std::thread worker([&] { canvas.TextInField(0, 0, 60, 24, 0x00FF00, 2, 2, "12", 16, 0x000000, false); });
  worker.join();
  uit::Flush();
  window_->removeEventFilter(&counter);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(window_->Image().pixel(58, 22) & 0xFFFFFFu, 0x00FF00u) << "the field";
  int ink = 0;
  for (int y = 2; y < 20; ++y)
    for (int x = 2; x < 30; ++x) ink += (window_->Image().pixel(x, y) & 0xFFFFFFu) != 0x00FF00u;
  EXPECT_GT(ink, 0) << "the text over it";
}

// Closing stops the run through Closing(), once; what the run drew on its
// way out is on the canvas before the window goes, then the message.
TEST_F(WindowTest, ClosingStopsTheRunOnceAndShowsItsMessage) {
  std::atomic<bool> stop{false};
  fw::Canvas& canvas = *probe_->canvas;
  fw::Controls& controls = Controls();
  std::thread worker([&] {
    for (int i = 0; !stop; ++i) canvas.FillRect(0, 0, 10, 10, static_cast<uint32_t>(i & 0xFF));
    canvas.FillRect(0, 0, 10, 10, 0x00FF00);  // the snapshot's last drawing
    controls.SetText(kStatus, "Break-12");
  });
  probe_->on_closing = [&] {
    stop = true;
    worker.join();
  };
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(probe_->closings, 1);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(window_->Image().pixel(5, 5) & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(Controls().Text(kStatus), "Break-12");
  EXPECT_EQ(window_->Messages(), std::vector<std::string>{"解析ソフトを終了します"});
  window_->close();
  EXPECT_EQ(probe_->closings, 1);
  int closings = 0;
  probe_->on_destroy = [&] { closings = probe_->closings; };
  window_.reset();
  EXPECT_EQ(closings, 1);
  probe_ = nullptr;
  uit::Flush();
}

TEST_F(WindowTest, AWindowDestroyedWithoutClosingStillLetsTheRunStop) {
  int closings = 0;
  probe_->on_closing = [&] { ++closings; };
  window_.reset();
  EXPECT_EQ(closings, 1);
}

// A worker still drawing while the window is destroyed (it is only joined
// when the program goes, after the window has stopped taking calls), and
// calls still queued when it goes, reach nothing.
TEST_F(WindowTest, QueuedCallsNeverReachADestroyedWindow) {
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  fw::Canvas& canvas = *probe_->canvas;
  fw::Controls& controls = Controls();
  std::thread worker([&] {
    for (int i = 0; !stop || i < 1000; ++i) {
      canvas.Text(10, 10, "経過時間" + std::to_string(i) + "秒", 20, 0x00CC00, false);
      controls.SetText(kStatus, std::to_string(i));
      controls.SetChecked(i % 2 ? kSumMode : kDigitMode, true);
      ++calls;
    }
  });
  probe_->on_destroy = [&] {
    stop = true;
    worker.join();
  };
  while (calls < 100) std::this_thread::yield();
  window_.reset();
  probe_ = nullptr;
  uit::Flush();
  EXPECT_GE(calls.load(), 1000);
}

TEST(Main, CommandLineRunsWithoutOpeningTheWindow) {
  fw::ProgramInfo info;
  info.name = "probe_solver";
  info.caption = "数独解析ソフト「試験ほたゆ」 ver. 0.01";
  bool made = false;
  auto make = [&](const std::filesystem::path&) -> std::unique_ptr<fw::WindowProgram> {
    made = true;
    return std::make_unique<Probe>();
  };
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"--version"}, 0}, {{"--help"}, 0}, {{"analyse"}, 2}, {{"--bogus"}, 2}, {{"analyse", "--help"}, 0},
  };
  for (const auto& [args, status] : cases) {
    std::vector<std::string> words = {"probe_solver"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui::Main(info, static_cast<int>(words.size()), argv.data(), make), status) << args[0];
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("probe_solver"), std::string::npos) << out;
  }
  EXPECT_FALSE(made);
}

}  // namespace
