#include <cstdio>

#include "framework/command_line.h"
#include "inequality/program.h"
#ifdef WITH_WINDOW
#include "inequality/window.h"
#include "ui/app.h"
#endif

int main(int argc, char** argv) {
  const ineq::Kind kind = ineq::Kind::INEQUALITY_KIND;
  const fw::ProgramInfo info = ineq::Info(kind);
#ifdef WITH_WINDOW
  return ui::Main(info, argc, argv, [kind](const std::filesystem::path& root) {
    return std::make_unique<ineq::Form>(kind, root);
  });
#else
  std::filesystem::path root;
  if (auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  std::fprintf(stderr, "%s: built without its window\n", info.name.c_str());
  return 1;
#endif
}
