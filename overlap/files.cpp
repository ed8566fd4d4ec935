// The settings file of overlap_solver.
#include "overlap/files.h"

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
  const std::string path = SettingsPath(folder);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw fw::FileError(path, 0, 0, "ファイルを作れません");
  out.put(same_name_avoid ? '1' : '0');
  out.close();
  if (!out) throw fw::FileError(path, 0, 0, "ファイルに書き込めません");
}

}  // namespace overlap
