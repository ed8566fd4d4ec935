#include "framework/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fw {

fs::path DefaultRoot() {
  if (const char* chosen = std::getenv(kRootVariable); chosen && *chosen) return fs::path(chosen);
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / "解析";
}

std::string PrepareRoot(const fs::path& root) {
  std::error_code ec;
  const fs::file_status status = fs::status(root, ec);
  if (fs::is_directory(status)) {
    if (::access(root.c_str(), W_OK | X_OK) != 0)
      return "ファイルの保存先 " + root.string() + " に書き込めません: " + std::strerror(errno);
    return "";
  }
  if (fs::exists(status))
    return "ファイルの保存先 " + root.string() + " はフォルダではありません（--root または " +
           kRootVariable + " で別のフォルダを選んでください）";
  if (!fs::create_directories(root, ec) && ec)
    return "ファイルの保存先 " + root.string() + " を作れません: " + ec.message();
  return "ファイルは " + root.string() + " に保存します（初めての起動のため、このフォルダを作りました）";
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

namespace {

std::string LocatedMessage(const std::string& path, int line, int column, const std::string& problem) {
  std::string where = path + ": ";
  if (line > 0) {
    where += std::to_string(line) + "行目";
    if (column > 0) where += " " + std::to_string(column) + "文字目";
    where += ": ";
  }
  return where + problem;
}

}  // namespace

FileError::FileError(const std::string& path, int line, int column, const std::string& problem)
    : std::runtime_error(LocatedMessage(path, line, column, problem)),
      path_(path),
      line_(line),
      column_(column),
      problem_(problem) {}

std::string ReadFile(const std::string& path, size_t max_bytes) {
  const std::string too_large =
      "ファイルが大きすぎます（この形式のファイルは" + std::to_string(max_bytes) + "バイトまでです）";
  // Non-blocking, so that a pipe given as the file cannot hold the program
  // before it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) throw FileError(path, 0, 0, "ファイルがありません");
    if (err == EACCES || err == EPERM) throw FileError(path, 0, 0, "ファイルを読む権限がありません");
    throw FileError(path, 0, 0, std::string("ファイルを開けません（") + std::strerror(err) + "）");
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw FileError(path, 0, 0, "ファイルを開けません");
  if (S_ISDIR(st.st_mode)) throw FileError(path, 0, 0, "これはフォルダです。ファイルを選んでください");
  // A device such as /dev/zero never ends; a pipe may never answer.
  if (!S_ISREG(st.st_mode)) throw FileError(path, 0, 0, "普通のファイルではありません（装置やパイプは読めません）");
  if (static_cast<uintmax_t>(st.st_size) > max_bytes) throw FileError(path, 0, 0, too_large);
  // The size said is checked again while reading: the file may have grown.
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError(path, 0, 0, std::string("ファイルを読めません（") + std::strerror(errno) + "）");
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > max_bytes) throw FileError(path, 0, 0, too_large);
  }
  return bytes;
}

std::string ReadWholeFile(const std::string& path) { return ReadFile(path, size_t{1} << 24); }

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

namespace {

// "name.txt" with "-k" before ".txt".
std::string Numbered(const std::string& name, int k) {
  static const std::string kExt = ".txt";
  const bool has_ext = name.size() > kExt.size() && name.compare(name.size() - kExt.size(), kExt.size(), kExt) == 0;
  const std::string stem = has_ext ? name.substr(0, name.size() - kExt.size()) : name;
  return stem + "-" + std::to_string(k) + (has_ext ? kExt : "");
}

// More files of one name than anyone keeps: beyond it something is wrong.
constexpr int kMaxNumbered = 9999;

std::atomic<unsigned> g_temp_counter{0};

}  // namespace

std::string WorkFolder::WriteTemp(const std::string& bytes, const std::string& target) const {
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  if (ec) throw FileError(target, 0, 0, "フォルダ" + Folder().string() + "を作れません（" + ec.message() + "）");
  // The bytes go to a file of a name no one else uses and are moved into
  // place whole, so that a failed write never leaves a half-written file
  // under the real name and never touches a file that is there.
  for (;;) {
    const std::string tmp = PathOf(".writing-" + std::to_string(::getpid()) + "-" + std::to_string(g_temp_counter++));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw FileError(target, 0, 0, std::string("ファイルを作れません（") + std::strerror(errno) + "）");
    }
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
      ::unlink(tmp.c_str());
      throw FileError(target, 0, 0, std::string("ファイルに書き込めません（") + std::strerror(err) + "）");
    }
    return tmp;
  }
}

std::string WorkFolder::Write(const FileImage& file, SameName same) {
  // Avoiding the same name means never replacing a file: with every letter
  // taken the name goes on with "-2", "-3"... as a run's own files do.
  if (same == SameName::kAvoid) return WriteNew(file, same);
  const std::string path = PathOf(file.name);
  if (no_save) return path;
  const std::string tmp = WriteTemp(file.bytes, path);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    throw FileError(path, 0, 0, std::string("ファイルに書き込めません（") + std::strerror(err) + "）");
  }
  written.push_back(path);
  return path;
}

std::string WorkFolder::WriteNew(const FileImage& file, SameName same) {
  const std::string name = same == SameName::kAvoid ? FreeName(file.name) : file.name;
  if (no_save) return PathOf(name);
  const std::string tmp = WriteTemp(file.bytes, PathOf(name));
  for (int k = 1; k <= kMaxNumbered; ++k) {
    const std::string path = PathOf(k == 1 ? name : Numbered(name, k));
    // The move fails when anything holds the name, even a file that
    // appeared since the name was chosen.
    if (RenameNoReplace(tmp, path)) {
      written.push_back(path);
      return path;
    }
    if (errno != EEXIST) {
      const int err = errno;
      ::unlink(tmp.c_str());
      throw FileError(path, 0, 0, std::string("ファイルに書き込めません（") + std::strerror(err) + "）");
    }
  }
  ::unlink(tmp.c_str());
  throw FileError(PathOf(name), 0, 0, "空いている名前がなく書き込めません");
}

std::string WorkFolder::RenamePerfect(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  if (name.empty() || name.rfind("Perfect-", 0) == 0) return "";
  const std::string to = PerfectPath(path);
  if (no_save) return "";
  if (!RenameNoReplace(path, to)) {
    // A name that is taken keeps both files as they are, and a file that is
    // gone has nothing to rename: neither is an error.
    const int err = errno;
    std::error_code ec;
    if (err == EEXIST || !fs::exists(path, ec) || fs::exists(to, ec)) return "";
    throw FileError(path, 0, 0,
                    "名前を" + fs::path(to).filename().string() + "に変えられません（" + std::strerror(err) + "）");
  }
  renamed_to = to;
  return to;
}

void WorkFolder::Remove(const std::string& path) {
  if (no_save || path.empty()) return;
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace fw
