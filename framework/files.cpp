#include "framework/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <signal.h>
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

// Makes a rename or a new file in `dir` last through a power cut: the
// folder's own entry is flushed too. Some file systems cannot flush a
// folder; the file is in place all the same, so this is done as far as the
// system allows and never fails a write.
void SyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string WriteError(int err) { return std::string("ファイルに書き込めません（") + std::strerror(err) + "）"; }

// The process that `name` (".writing-PID-N") was written by, 0 when the
// name is not exactly of that form (nothing else is ever deleted).
long WriterOf(const std::string& name) {
  const size_t prefix = sizeof kWritingPrefix - 1;
  if (name.compare(0, prefix, kWritingPrefix) != 0) return 0;
  long pid = 0;
  size_t i = prefix;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100000000; ++i) pid = pid * 10 + (name[i] - '0');
  if (i == prefix || i >= name.size() || name[i] != '-' || ++i == name.size()) return 0;
  for (; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return pid;
}

}  // namespace

WorkFolder::WorkFolder(fs::path root, std::string folder) : root_(std::move(root)), folder_(std::move(folder)) {
  CleanLeftovers();
}

void WorkFolder::CleanLeftovers() const {
  for (const fs::path& dir : {root_, Folder()}) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) continue;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const std::string name = it->path().filename().string();
      const long pid = WriterOf(name);
      if (pid <= 0 || pid == ::getpid()) continue;
      // A writer that still runs may be about to move its file into place.
      if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
      std::error_code ignored;
      if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
  }
}

std::string WorkFolder::WriteTemp(const fs::path& dir, const std::string& bytes, const std::string& target) const {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw FileError(target, 0, 0, "フォルダ" + dir.string() + "を作れません（" + ec.message() + "）");
  // The bytes go to a file of a name no one else uses, reach the disk, and
  // only then are moved into place whole: a failed write, or a process
  // killed or a machine stopped in the middle of one, never leaves a
  // half-written file under the real name and never touches a file that is
  // there.
  for (;;) {
    const std::string tmp = (dir / (kWritingPrefix + std::to_string(::getpid()) + "-" +
                                     std::to_string(g_temp_counter++))).string();
    int fd = -1;
    if (const int injected = Injected(WriteStep::kOpen)) {
      errno = injected;
    } else {
      fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw FileError(target, 0, 0, std::string("ファイルを作れません（") + std::strerror(errno) + "）");
    }
    size_t done = 0;
    int err = Injected(WriteStep::kWrite);
    while (err == 0 && done < bytes.size()) {
      // A failure in the middle of the bytes is what a full disk does.
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (err == 0) err = Injected(WriteStep::kSync);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
      ::unlink(tmp.c_str());
      throw FileError(target, 0, 0, WriteError(err));
    }
    return tmp;
  }
}

void WorkFolder::MoveInto(const std::string& tmp, const std::string& path) const {
  int err = Injected(WriteStep::kRename);
  if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    throw FileError(path, 0, 0, WriteError(err));
  }
  SyncFolder(fs::path(path).parent_path());
}

std::string WorkFolder::Write(const FileImage& file, SameName same) {
  // Avoiding the same name means never replacing a file: with every letter
  // taken the name goes on with "-2", "-3"... as a run's own files do.
  if (same == SameName::kAvoid) return WriteNew(file, same);
  const std::string path = PathOf(file.name);
  if (no_save) return path;
  MoveInto(WriteTemp(Folder(), file.bytes, path), path);
  written.push_back(path);
  return path;
}

std::string WorkFolder::WriteInRoot(const FileImage& file) const {
  const std::string path = (root_ / file.name).string();
  if (no_save) return path;
  MoveInto(WriteTemp(root_, file.bytes, path), path);
  return path;
}

std::string WorkFolder::WriteNew(const FileImage& file, SameName same) {
  const std::string name = same == SameName::kAvoid ? FreeName(file.name) : file.name;
  if (no_save) return PathOf(name);
  const std::string tmp = WriteTemp(Folder(), file.bytes, PathOf(name));
  for (int k = 1; k <= kMaxNumbered; ++k) {
    const std::string path = PathOf(k == 1 ? name : Numbered(name, k));
    // The move fails when anything holds the name, even a file that
    // appeared since the name was chosen.
    int err = Injected(WriteStep::kRename);
    if (err == 0) {
      if (RenameNoReplace(tmp, path)) {
        SyncFolder(Folder());
        written.push_back(path);
        return path;
      }
      err = errno;
    }
    if (err != EEXIST) {
      ::unlink(tmp.c_str());
      throw FileError(path, 0, 0, WriteError(err));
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
  SyncFolder(fs::path(to).parent_path());
  renamed_to = to;
  return to;
}

void WorkFolder::Remove(const std::string& path) {
  if (no_save || path.empty()) return;
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace fw
