#pragma once
// A program's window lives in a shared module next to its executable and is
// loaded only when the window is to open. The command line ("analyse",
// "--help", "--version") then starts without loading and relocating the
// toolkit's libraries, which would otherwise take far longer than a small
// analysis.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/command_line.h"

namespace fw {

// The one symbol a window module exports. Its arguments are plain C: the
// module carries its own copy of the framework, so no C++ object crosses over.
// `root` is the root folder the command line chose.
inline constexpr char kWindowEntryName[] = "solver_window_main";
// The module's second entry, of the same type: "render" with the program's
// arguments, drawing the board offscreen with the window's code.
inline constexpr char kRenderEntryName[] = "solver_render_main";
using WindowEntry = int (*)(int argc, char** argv, const char* root);

// "lib<program>_window.so".
std::string WindowModuleName(const std::string& program);

// Where the module may be, in the order they are tried: next to the
// executable (the build tree, a copied program), then the installed place,
// SOLVER_MODULE_DIR relative to the executable's folder (for example
// "../lib/sudoku-analysers" beside "bin"; not when built without it).
std::vector<std::filesystem::path> WindowModulePlaces(const std::filesystem::path& exe_folder,
                                                      const std::string& program);

// Loads the program's window module from the first of its places that
// exists, found from the running executable (never from a path given by the
// environment or the arguments), and runs the window. When the module is
// missing or does not load, says so on stderr, naming the file (and the
// other places looked at), and returns 1.
int OpenWindow(const ProgramInfo& info, int argc, char** argv, const std::filesystem::path& root);
// The same loading, then the module's entry `entry` (kRenderEntryName).
int RunModuleEntry(const ProgramInfo& info, const char* entry, int argc, char** argv,
                   const std::filesystem::path& root);

}  // namespace fw
