#include "framework/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fw {

fs::path DefaultRoot() {
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / "解析";
}

bool IsSnapshotPath(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  if (!name.empty() && name[0] == 'B') return true;
  return name.size() > 8 && name.compare(0, 8, "Perfect-") == 0 && name[8] == 'B';
}

std::string PerfectPath(const std::string& path) {
  const fs::path p(path);
  return (p.parent_path() / ("Perfect-" + p.filename().string())).string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path + ": cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw FileError(path + ": cannot read the file");
  return ss.str();
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
  if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /*RENAME_NOREPLACE*/) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // File systems without renameat2: a hard link fails when the name exists.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

WorkFolder::WorkFolder(fs::path root, std::string folder) : root_(std::move(root)), folder_(std::move(folder)) {}

std::string WorkFolder::FreeName(const std::string& name) const {
  if (!fs::exists(Folder() / name)) return name;
  const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
  for (char c = 'a'; c <= 'x'; ++c) {
    const std::string candidate = stem + c + ".txt";
    if (!fs::exists(Folder() / candidate) || c == 'x') return candidate;
  }
  return name;
}

std::string WorkFolder::Write(const FileImage& file, SameName same) {
  const std::string name = same == SameName::kAvoid ? FreeName(file.name) : file.name;
  const std::string path = PathOf(name);
  if (no_save) return path;
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  if (ec) throw FileError(Folder().string() + ": cannot create the folder (" + ec.message() + ")");
  // Write beside the target and move it into place, so that a failed write
  // never leaves a half-written file under the real name.
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError(path + ": cannot create the file");
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      throw FileError(path + ": cannot write the file");
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    fs::remove(tmp, ec);
    throw FileError(path + ": cannot write the file (" + std::strerror(errno) + ")");
  }
  written.push_back(path);
  return path;
}

std::string WorkFolder::RenamePerfect(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  if (name.empty() || name[0] == 'P') return "";
  const std::string to = PerfectPath(path);
  if (no_save || !RenameNoReplace(path, to)) return "";
  renamed_to = to;
  return to;
}

void WorkFolder::Remove(const std::string& path) {
  if (no_save || path.empty()) return;
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace fw
