#include "framework/window_module.h"

#include <dlfcn.h>

#include <iostream>
#include <system_error>

namespace fw {

std::string WindowModuleName(const std::string& program) { return "lib" + program + "_window.so"; }

std::vector<std::filesystem::path> WindowModulePlaces(const std::filesystem::path& exe_folder,
                                                      const std::string& program) {
  std::vector<std::filesystem::path> places = {exe_folder / WindowModuleName(program)};
#ifdef SOLVER_MODULE_DIR
  places.push_back((exe_folder / SOLVER_MODULE_DIR / WindowModuleName(program)).lexically_normal());
#endif
  return places;
}

int OpenWindow(const ProgramInfo& info, int argc, char** argv, const std::filesystem::path& root) {
  return RunModuleEntry(info, kWindowEntryName, argc, argv, root);
}

int RunModuleEntry(const ProgramInfo& info, const char* entry_name, int argc, char** argv,
                   const std::filesystem::path& root) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << info.name << ": cannot find the program's own folder (/proc/self/exe): " << ec.message()
              << "\n";
    return 1;
  }
  const std::vector<std::filesystem::path> places = WindowModulePlaces(exe.parent_path(), info.name);
  // The first place that has the file; when none has it, the first place,
  // whose load error then says so.
  std::filesystem::path module = places.front();
  for (const std::filesystem::path& place : places) {
    if (std::filesystem::exists(place, ec)) {
      module = place;
      break;
    }
  }
  // RTLD_LOCAL: the module's copies of the shared code stay its own.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    std::cerr << info.name << ": cannot load the window module " << module.string() << ": "
              << (why ? why : "unknown error") << "\n";
    for (const std::filesystem::path& place : places)
      if (place != module) std::cerr << info.name << ": (also looked for it as " << place.string() << ")\n";
    return 1;
  }
  auto entry = reinterpret_cast<WindowEntry>(::dlsym(handle, entry_name));
  if (!entry) {
    const char* why = ::dlerror();
    std::cerr << info.name << ": the window module " << module.string() << " has no " << entry_name
              << ": " << (why ? why : "unknown error") << "\n";
    ::dlclose(handle);
    return 1;
  }
  // The module stays loaded until the process ends: the toolkit's threads and
  // exit handlers may still run code from it.
  return entry(argc, argv, root.c_str());
}

}  // namespace fw
