#pragma once
// What every window test starts from: a fresh root folder, the program's
// Form in a real window, shown and idle, closed and removed at the end; and
// the ways a test drives the window and reads its controls and pixels.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/display.h"
#include "tests/test_folders.h"
#include "ui/main_window.h"
#include "ui/test_access.h"

template <class FormT>
class WindowFixture : public ::testing::Test {
 protected:
  explicit WindowFixture(std::string root_name) : root_name_(std::move(root_name)) {}

  // A Form made from the root alone opens here; others open in the
  // test's own SetUp, through Open.
  void SetUp() override {
    root = test_folders::Fresh(root_name_);
    if constexpr (std::is_constructible_v<FormT, const std::filesystem::path&>) Open(std::make_unique<FormT>(root));
  }
  void TearDown() override {
    window.reset();
    std::filesystem::remove_all(root);
  }
  // A window of its own for `f` (the one before, if any, is closed first).
  void Open(std::unique_ptr<FormT> f) {
    window.reset();
    form = f.get();
    window = std::make_unique<ui::MainWindow>(std::move(f));
    window->show();
    ui::test::Flush();
  }

  fw::AnalysisRun& run() { return form->program().run; }
  void WaitForRun() { ui::test::WaitForRun(run()); }

  std::string Label(int id) { return ui::test::LabelText(*window, id); }
  bool Checked(int id) { return static_cast<QAbstractButton*>(window->Control(id))->isChecked(); }
  void Press(int id) { ui::test::ClickControl(*window, id); }
  // A click at a window position, as the program's hit tests take them.
  void Click(int window_x, int window_y) { ui::test::ClickAtWindowPosition(*window, window_x, window_y); }
  // The open dialog answered with `path`, then the load button pressed.
  void LoadFile(const std::string& path, int load_button) {
    window->QueueOpenFileAnswer(path);
    Press(load_button);
    ui::test::Flush();
  }

  uint32_t Pixel(int x, int y) { return ui::test::Pixel(*window, x, y); }
  // How many pixels of left..right-1 x top..bottom-1 have the colour.
  int CountIn(int left, int top, int right, int bottom, uint32_t colour) {
    return ui::test::CountIn(*window, left, top, right, bottom, colour);
  }
  // Pixels that are not white: text is drawn smoothed.
  int InkIn(int left, int top, int right, int bottom) {
    return (right - left) * (bottom - top) - CountIn(left, top, right, bottom, fw::kWhite);
  }
  // Pixels near the colour, each channel within 0x30: a smoothed stroke's
  // pixels lie near its colour, not always on it.
  static bool Near(uint32_t pixel, uint32_t colour) {
    for (int shift : {0, 8, 16}) {
      const int a = (pixel >> shift) & 0xFF, b = (colour >> shift) & 0xFF;
      if (a - b > 0x30 || b - a > 0x30) return false;
    }
    return true;
  }
  int NearIn(int left, int top, int right, int bottom, uint32_t colour) {
    const QImage& image = ui::test::Image(*window);
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Near(image.pixel(x, y) & 0xFFFFFFu, colour);
    return n;
  }

  std::filesystem::path root;
  std::unique_ptr<ui::MainWindow> window;
  FormT* form = nullptr;

 private:
  std::string root_name_;
};
