// The settings file of overlap_solver.
#include "overlap/files.h"

#include <filesystem>
#include <fstream>

namespace overlap {

// --------------------------------------------------------------- settings

std::string SettingsPath(const fw::WorkFolder& folder) { return folder.Folder().string() + "juhuku.ini"; }

bool ReadSettings(const fw::WorkFolder& folder) {
  std::ifstream in(SettingsPath(folder), std::ios::binary);
  if (!in) return true;
  char c = 0;
  return in.get(c) && c == '1';
}

void WriteSettings(const fw::WorkFolder& folder, bool same_name_avoid) {
  if (folder.no_save) return;
  std::error_code ec;
  std::filesystem::create_directories(folder.Folder(), ec);
  if (ec) throw fw::FileError(folder.Folder().string(), 0, 0, "フォルダを作れません（" + ec.message() + "）");
  // Through the folder's writer: a failure or a kill in the middle keeps
  // the switch as it was.
  folder.WriteInRoot({std::filesystem::path(SettingsPath(folder)).filename().string(),
                      same_name_avoid ? "1" : "0"});
}

}  // namespace overlap
