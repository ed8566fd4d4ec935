#pragma once
// The entry of a window program: the command line first ("analyse",
// "--help" and "--version" run with no display and never start the toolkit),
// then the window for the root folder and the event loop. Toolkit options
// such as "-platform offscreen" pass through to Qt. The solver programs
// themselves keep the window in a module of its own (add_window_module).
#include <filesystem>
#include <functional>
#include <memory>

#include "framework/command_line.h"
#include "framework/window.h"

namespace ui {

using MakeWindow = std::function<std::unique_ptr<fw::WindowProgram>(const std::filesystem::path& root)>;

int Main(const fw::ProgramInfo& info, int argc, char** argv, MakeWindow make_window);

// The window alone, once the command line has chosen it and its root folder:
// what a program's window module runs.
int RunWindow(const fw::ProgramInfo& info, int argc, char** argv, const std::filesystem::path& root,
              MakeWindow make_window);

}  // namespace ui
