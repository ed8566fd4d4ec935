// "render" draws exactly what the window draws: for every program, a puzzle
// and a snapshot's solutions rendered offscreen against the window's own
// canvas after the same load (and "表示"), pixel for pixel.
#include "ui/render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/command_line.h"
#include "tests/test_folders.h"
#include "ui/main_window.h"
#include "ui/test_access.h"

#ifdef HAVE_INEQUALITY
#include "inequality/program.h"
#include "inequality/window.h"
#endif
#ifdef HAVE_CAGE
#include "cage/cage_program.h"
#include "cage/window.h"
#endif
#ifdef HAVE_OVERLAP
#include "overlap/program.h"
#include "overlap/window.h"
#endif
#ifdef HAVE_GIANT
#include "giant/program.h"
#include "giant/window.h"
#endif
#ifdef HAVE_DEFORMED
#include "deformed/program.h"
#include "deformed/window.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Case {
  fw::ProgramInfo info;
  ui::MakeWindow make;
  std::string puzzle;  // in the project, needing a guess
};

template <class FormT>
ui::MakeWindow Maker() {
  return [](const fs::path& root) { return std::make_unique<FormT>(root); };
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
#ifdef HAVE_INEQUALITY
  for (const ineq::Kind kind : {ineq::Kind::kPlain, ineq::Kind::kLinked})
    cases.push_back({ineq::Info(kind),
                     [kind](const fs::path& root) { return std::make_unique<ineq::Form>(kind, root); },
                     kind == ineq::Kind::kPlain ? "bench/sets/inequality_solver/9-extreme/extreme-01.txt"
                                                : "bench/sets/linked_inequality_solver/9-extreme/extreme-01.txt"});
#endif
#ifdef HAVE_CAGE
  cases.push_back({cage::Info(), Maker<cage::Form>(), "tests/cage/fixtures/killer_hard.txt"});
#endif
#ifdef HAVE_OVERLAP
  cases.push_back({overlap::Info(), Maker<overlap::Form>(), "tests/overlap/fixtures/cross_multi.txt"});
#endif
#ifdef HAVE_GIANT
  cases.push_back({giant::Info(), Maker<giant::Form>(), "tests/giant/fixtures/few-00.txt"});
#endif
#ifdef HAVE_DEFORMED
  cases.push_back({deformed::Info(), Maker<deformed::Form>(), "tests/deformed/fixtures/free3-multi.txt"});
#endif
  return cases;
}

int Button(fw::WindowProgram& form, const std::string& caption) {
  for (const fw::ControlDef& c : form.ControlTable())
    if (c.kind == fw::ControlKind::kButton && c.caption == caption) return c.id;
  return -1;
}

// The window's canvas after the file is loaded through its dialog and the
// load button, then, with `show`, "表示" pressed.
QImage WindowDrawing(const Case& c, const fs::path& root, const std::string& file, bool show) {
  auto window = std::make_unique<ui::MainWindow>(c.make(root));
  window->show();
  ui::test::Flush();
  window->QueueOpenFileAnswer(file);
  ui::test::ClickControl(*window, Button(window->Program(), "ロード"));
  ui::test::Flush();
  if (show) {
    ui::test::ClickControl(*window, Button(window->Program(), "表示"));
    ui::test::Flush();
  }
  EXPECT_TRUE(window->Messages().empty()) << c.info.name << ": " << window->Messages().front();
  QImage image = window->Image();
  window->close();
  ui::test::Flush();
  return image;
}

TEST(Render, DrawsWhatTheWindowDrawsForEveryProgram) {
  const std::vector<Case> cases = Cases();
  ASSERT_FALSE(cases.empty());
  for (const Case& c : cases) {
    const fs::path root = test_folders::Fresh("render_" + c.info.name);
    fs::create_directories(root);
    // Copies: the analysis below may rename the puzzle it analysed.
    fs::create_directories(root / "in");
    fs::create_directories(root / "analysed");
    const std::string puzzle = (root / "in" / fs::path(c.puzzle).filename()).string();
    const std::string analysed = (root / "analysed" / fs::path(c.puzzle).filename()).string();
    fs::copy_file(fs::path(PROJECT_DIR) / c.puzzle, puzzle);
    fs::copy_file(fs::path(PROJECT_DIR) / c.puzzle, analysed);
    // A snapshot of a stopped run, whose merged solutions "表示" shows.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    fw::AnalyseMain(c.info, {"--root", root.string(), "--time-limit", "0", analysed});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // Or, when the search ended within its first step, the "仮" file of
    // the finished analysis, whose givens hold the merged solutions.
    std::string snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.path().parent_path() != root / "in" && entry.path().parent_path() != root / "analysed")
        if (entry.is_regular_file() && entry.path().extension() == ".txt" &&
            (snapshot.empty() || fw::IsSnapshotPath(entry.path().string())))
          snapshot = entry.path().string();
    ASSERT_FALSE(snapshot.empty()) << c.info.name << ": " << out << err;
    for (const auto& [file, solution] : {std::pair{puzzle, false}, std::pair{snapshot, true}}) {
      const QImage window = WindowDrawing(c, root / "window", file, solution);
      ui::RenderRequest request;
      request.file = file;
      request.solution = solution;
      const QImage rendered = ui::RenderBoard(c.make, root, request);
      ASSERT_EQ(rendered.size(), window.size()) << c.info.name << " " << file;
      EXPECT_TRUE(rendered == window) << c.info.name << " " << file << ": the pictures differ";
      if (rendered != window) {
        rendered.save(QString::fromStdString((root / "rendered.png").string()));
        window.save(QString::fromStdString((root / "window.png").string()));
      }
    }
    // Scaled, the picture is the window's drawing at that many pixels.
    ui::RenderRequest twice;
    twice.file = puzzle;
    twice.scale = 2;
    const QImage big = ui::RenderBoard(c.make, root, twice);
    const fw::WindowLayout layout = c.make(root / "layout")->Window();
    EXPECT_EQ(big.size(), QSize(2 * layout.client_width, 2 * layout.client_height)) << c.info.name;
    fs::remove_all(root);
  }
}

TEST(Render, NamesTheFileItCannotLoadAndWritesNothing) {
  const std::vector<Case> cases = Cases();
  ASSERT_FALSE(cases.empty());
  const fs::path root = test_folders::Fresh("render_bad");
  fs::create_directories(root);
  ui::RenderRequest request;
  request.file = (root / "missing.txt").string();
  try {
    ui::RenderBoard(cases.front().make, root, request);
    ADD_FAILURE() << "a missing file was drawn";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
  }
  // The scratch root is gone, and nothing else was made.
  EXPECT_TRUE(fs::is_empty(root));
  fs::remove_all(root);
}

}  // namespace
