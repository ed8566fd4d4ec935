#include "ui/app.h"

#include <QApplication>
#include <exception>
#include <iostream>

#include "ui/fonts.h"
#include "ui/main_window.h"

namespace ui {

int Main(const fw::ProgramInfo& info, int argc, char** argv, MakeWindow make_window) {
  std::filesystem::path root;
  if (const std::optional<int> status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  return RunWindow(info, argc, argv, root, std::move(make_window));
}

int RunWindow(const fw::ProgramInfo& info, int argc, char** argv, const std::filesystem::path& root,
              MakeWindow make_window) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(info.name));
  std::unique_ptr<MainWindow> window;
  try {
    std::unique_ptr<fw::WindowProgram> program = make_window(root);
    // Dialogs and message boxes speak Japanese too.
    QApplication::setFont(WindowFont(program && program->Window().default_font_size > 0
                                         ? program->Window().default_font_size
                                         : 12));
    window = std::make_unique<MainWindow>(std::move(program));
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
