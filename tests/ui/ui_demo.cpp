// A window to look at: the controls and board drawing of the inequality
// window at N = 5, plus a list box and a group box of radio buttons, drawn
// through the same layer the programs use. Click a palette digit, then cells.
// UI_DEMO_AUTOCLOSE=1 closes it right after it is shown (for ctest).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "ui/app.h"

namespace {

// The board size. The palette, the cell grid and the hit tests in Clicked all use it.
constexpr int kN = 5;

// Demo lays out controls only for looking at them. Its single working control is the label it
// changes, while Activated and Clicked draw on the canvas directly.
class Demo : public fw::WindowProgram {
 public:
  fw::WindowLayout Window() const override {
    fw::WindowLayout w;
    w.caption = "数独解析ソフト「不等式ほたゆ」 ver. 1.12 (ui demo)";
    w.client_width = 800;
    w.client_height = 534;
    return w;
  }

  std::vector<fw::ControlDef> ControlTable() const override {
    using K = fw::ControlKind;
    std::vector<fw::ControlDef> t;
    // Each id is the table's size at the time of the add, so ids follow the order of the calls.
    // The returned pointer is good only until the next push_back, so each pointer is used before
    // the next add.
    auto add = [&](K kind, int left, int top, int width, int height, std::string caption, int font = 12) {
      fw::ControlDef s;
      s.id = static_cast<int>(t.size());
      s.kind = kind, s.left = left, s.top = top, s.width = width, s.height = height;
      s.caption = std::move(caption), s.font_size = font;
      t.push_back(s);
      return &t.back();
    };
    add(K::kLabel, 16, 16, 0, 0, "?x?  ?=3～9", 27);
    add(K::kEdit, 160, 16, 49, 32, "5", 24)->bold = true;
    auto* spin = add(K::kUpDown, 209, 16, 15, 32, "");
    // Buddy 1 is the edit box, the second control added.
    spin->buddy = 1, spin->min = 3, spin->max = 9;
    add(K::kButton, 240, 8, 75, 33, "描画", 24);
    add(K::kButton, 534, 21, 75, 33, "ロード", 24);
    add(K::kButton, 534, 77, 75, 33, "表示", 24);
    add(K::kButton, 534, 128, 75, 33, "セーブ", 24);
    add(K::kButton, 534, 184, 75, 33, "中断", 24);
    add(K::kButton, 534, 240, 75, 73, "解析", 27);
    add(K::kCheckBox, 536, 328, 81, 17, "3X3をする");
    add(K::kLabel, 504, 430, 0, 0, "多数解の為打ち切り", 24);
    add(K::kLabel, 504, 473, 0, 0, "青はＯＫ", 16);
    add(K::kLabel, 480, 493, 0, 0, "仮定法で完璧", 20);
    // This label gets id 13, the number Clicked passes to SetText.
    add(K::kLabel, 505, 515, 0, 0, "書き込みあり", 12);
    add(K::kGroupBox, 645, 306, 94, 152, "数字の入れ方");
    const char* orders[] = {"スペシャル", "スペ粗粗", "スペ粗く", "左上→右下", "右下→左上"};
    for (int i = 0; i < 5; ++i) {
      auto* r = add(K::kRadio, 649, 320 + 17 * i, 88, 16, orders[i]);
      r->group = 1, r->checked = i == 0;
    }
    auto* list = add(K::kListBox, 645, 90, 91, 131, "");
    list->items = {"5重Ｘ", "4重風車A", "3重斜め", "2重", "Free"};
    add(K::kLabel, 645, 244, 96, 12, "仮定法の回数上限");
    add(K::kEdit, 650, 261, 51, 20, "100");
    auto* limit = add(K::kUpDown, 701, 261, 16, 20, "");
    // The up-down is the last control and the edit box the one before it, so size minus 2 is the
    // edit box's id: 24 - 2 gives 22.
    limit->buddy = static_cast<int>(t.size()) - 2, limit->min = 100, limit->max = 9000, limit->step = 100;
    return t;
  }

  void Attach(fw::Canvas& canvas, fw::Controls& controls) override {
    canvas_ = &canvas;
    controls_ = &controls;
  }

  // The board is drawn once the canvas is shown, through the pointer stored by Attach.
  void Activated() override { DrawBoard(); }

  // A palette square k spans y 30k+30..30k+61, so neighbouring squares share two rows. At y 90
  // both k = 1 and k = 2 match, and the later k wins.
  void Clicked(int a, int b) override {
    if (a > 20 && a <= 51)
      for (int k = 1; k <= kN; ++k)
        if (b >= 30 * k + 30 && b <= 30 * k + 61) pen_ = k;
    // Cell x,y spans 48x+40..48x+65 across and 48y+20..48y+45 down; for x = y = 1 that is 88..113
    // by 68..93. This is inside the cell frame, which starts at 85,66.
    for (int y = 1; y <= kN; ++y)
      for (int x = 1; x <= kN; ++x)
        if (a >= 48 * x + 40 && a < 48 * x + 66 && b >= 48 * y + 20 && b < 48 * y + 46) {
          // The white fill clears the digit written before, so a new digit does not print over an
          // old one.
          canvas_->FillRect(48 * x + 40, 48 * y + 20, 48 * x + 66, 48 * y + 46, fw::kWhite);
          canvas_->Text(48 * x + 42, 48 * y + 20, std::to_string(pen_), 20, fw::kBlack, true);
          controls_->SetText(13, "書き込みあり");
        }
  }

  std::string Closing() override { return "解析ソフトを終了します"; }

 private:
  void DrawBoard() {
    fw::Canvas& c = *canvas_;
    for (int k = 1; k <= kN; ++k) {
      c.FrameRect(20, 30 * k + 30, 51, 30 * k + 61, fw::kBlack, 3);
      c.Text(28, 30 * k + 30, std::to_string(k), 20, fw::kBlack, false);
    }
    const char* fields[] = {"空白", "表示", "ｸﾘｱ"};
    for (int i = 0; i < 3; ++i) {
      // The three fields start below the last palette square. With kN = 5 the first spans y
      // 240..274.
      c.FrameRect(20, 30 * kN + 90 + 33 * i, 57, 30 * kN + 124 + 33 * i, fw::kBlack, 3);
      c.Text(23, 30 * kN + 96 + 33 * i, fields[i], 12, fw::kBlack, false);
    }
    for (int y = 1; y <= kN; ++y)
      for (int x = 1; x <= kN; ++x) {
        // The narrow frames between neighbouring cells hold the signs. They are drawn only where a
        // neighbour exists, to the right (x < kN) or below (y < kN).
        if (x < kN) c.FrameRect(48 * x + 67, 48 * y + 18, 48 * x + 86, 48 * y + 49, fw::kBlack, 2);
        if (y < kN) c.FrameRect(48 * x + 37, 48 * y + 48, 48 * x + 68, 48 * y + 67, fw::kBlack, 2);
        c.FrameRect(48 * x + 37, 48 * y + 18, 48 * x + 68, 48 * y + 49, fw::kBlack, 2);
      }
    // A few givens, found digits, signs and the status line.
    c.Text(48 * 1 + 42, 48 * 1 + 20, "3", 20, fw::kBlack, true);
    c.Text(48 * 2 + 42, 48 * 1 + 20, "5", 20, 0x2222EE, true);
    c.Text(48 * 3 + 42, 48 * 2 + 20, "1", 20, 0xEEAAEE, true);
    c.Text(48 * 4 + 42, 48 * 3 + 20, "4", 20, fw::kRed, true);
    const int x = 1, y = 1;
    c.Polyline({{48 * x + 83, 48 * y + 28}, {48 * x + 71, 48 * y + 33}, {48 * x + 83, 48 * y + 38}}, fw::kBlack, 2);
    c.Polyline({{48 * 3 + 71, 48 * 2 + 28}, {48 * 3 + 83, 48 * 2 + 33}, {48 * 3 + 71, 48 * 2 + 38}}, fw::kBlack, 2);
    c.Polyline({{48 * 2 + 48, 48 * 1 + 63}, {48 * 2 + 53, 48 * 1 + 51}, {48 * 2 + 58, 48 * 1 + 63}}, fw::kBlack, 2);
    c.Polyline({{48 * 4 + 48, 48 * 3 + 51}, {48 * 4 + 53, 48 * 3 + 63}, {48 * 4 + 58, 48 * 3 + 51}}, fw::kBlack, 2);
    c.Text(20, 508, "仮定法3回目", 20, 0xCC8822, false);
    c.Text(220, 508, "経過時間12秒", 20, 0x00CC00, false);
    c.Line(12, 17, 12, 400, 0x232323, 3);
  }

  fw::Canvas* canvas_ = nullptr;
  fw::Controls* controls_ = nullptr;
  int pen_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  fw::ProgramInfo info;
  info.name = "ui_demo";
  info.caption = "数独解析ソフト「不等式ほたゆ」 ver. 1.12 (ui demo)";
  info.make = [](const std::filesystem::path&) -> std::unique_ptr<fw::Program> { return nullptr; };
  return ui::Main(info, argc, argv, [](const std::filesystem::path&) {
    // getenv only tests that the variable is set, so any value closes the window 200 ms after
    // start.
    if (std::getenv("UI_DEMO_AUTOCLOSE"))
      QTimer::singleShot(200, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
      });
    return std::make_unique<Demo>();
  });
}
