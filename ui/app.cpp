#include "ui/app.h"

#include <QApplication>
#include <exception>
#include <iostream>

#include "framework/files.h"

#include "ui/fonts.h"
#include "ui/main_window.h"

namespace ui {

int Main(const fw::ProgramInfo& info, int argc, char** argv, MakeWindow make_window) {
  std::filesystem::path root;
  if (const std::optional<int> status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  return RunWindow(info, argc, argv, root, std::move(make_window));
}

namespace {

void SetScale(double scale) {
  if (scale <= 0) return;
  // The factor given replaces the desktop's: the toolkit's own scaling by
  // the screen's resolution is turned off and one factor set for all
  // screens. Every position stays in logical pixels; the toolkit and the
  // canvas draw at the resulting device pixel ratio.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 6));
}

}  // namespace

int RunWindow(const fw::ProgramInfo& info, int argc, char** argv, const std::filesystem::path& root,
              MakeWindow make_window) {
  SetScale(fw::WindowScale(argc, argv));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(info.name));
  // The menu entry installed for the program has the program's name.
  QGuiApplication::setDesktopFileName(QString::fromStdString(info.name));
  std::unique_ptr<MainWindow> window;
  try {
    // Before the program reads or writes anything there.
    const std::string notice = fw::PrepareRoot(root);
    std::unique_ptr<fw::WindowProgram> program = make_window(root);
    // Dialogs and message boxes speak Japanese too.
    QApplication::setFont(WindowFont(program && program->Window().default_font_size > 0
                                         ? program->Window().default_font_size
                                         : 12));
    window = std::make_unique<MainWindow>(std::move(program));
    if (!notice.empty()) window->ShowNotice(notice);
  } catch (const std::exception& e) {
    std::cerr << info.name << ": " << e.what() << "\n";
    return 1;
  }
  window->show();
  const int status = QApplication::exec();
  window.reset();  // before the application goes
  return status;
}

}  // namespace ui
