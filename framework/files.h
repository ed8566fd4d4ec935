#pragma once
// Work folders and the file operations every program shares: writing with
// the folders created first, renames that never overwrite, the snapshot test
// on a file name, and a record of what a run wrote, renamed and deleted.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw {

namespace fs = std::filesystem;

// A file could not be read, written or parsed. The message is the one a
// user sees, in the windows' language: it names the file and, for a fault
// inside the file, the line and the column.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
  // A fault at `line` (1-based; 0: the file as a whole) and `column`
  // (1-based; 0: the line as a whole).
  FileError(const std::string& path, int line, int column, const std::string& problem);

  const std::string& Path() const { return path_; }
  int Line() const { return line_; }
  int Column() const { return column_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;
  int line_ = 0;
  int column_ = 0;
  std::string problem_;
};

// A file to write: its name in the WorkFolder (".txt" included) and its bytes.
struct FileImage {
  std::string name;
  std::string bytes;
};

// The environment variable that names the root folder for a user who keeps
// the files elsewhere; "--root DIR" on the command line wins over it.
inline constexpr char kRootVariable[] = "SUDOKU_ANALYSE_ROOT";

// $SUDOKU_ANALYSE_ROOT when set and not empty, else "~/解析" ($HOME missing:
// "./解析").
fs::path DefaultRoot();

// Called when a window opens, before its program touches the root folder:
// on the first start, when the root is missing, creates it so that the user
// knows from now on where the files go. Returns the line to show the user
// ("" when the root is there and writable): where the files are kept, or why
// they cannot be kept there (a file of that name, no permission).
std::string PrepareRoot(const fs::path& root);

// The name of a file is a snapshot's when it starts with "B", or with
// "Perfect-" followed by "B".
bool IsSnapshotPath(const std::string& path);
// Why a file was read as a snapshot: added to the errors of such a file, so
// that a puzzle given such a name by mistake is not a riddle.
inline constexpr char kSnapshotByName[] =
    "名前が「B」（または「Perfect-B」）で始まるファイルは、スナップショットとして読みます";

// The path with "Perfect-" in front of its file name.
std::string PerfectPath(const std::string& path);

// The bytes of a puzzle or snapshot file, never more than `max_bytes`: a
// larger file, a folder or anything but an ordinary file (a device, a pipe)
// is refused with a FileError that says so, before much is read.
std::string ReadFile(const std::string& path, size_t max_bytes);
// ReadFile with a bound above every format's largest file: for files the
// programs wrote themselves (the tests read them back with it).
std::string ReadWholeFile(const std::string& path);

// Renames without ever replacing an existing file. False when `to` exists or
// the rename failed.
bool RenameNoReplace(const std::string& from, const std::string& to);

// The steps of every write, in order: the bytes go to a temporary file of
// the folder (".writing-PID-N"), are flushed to the disk, and the file is
// then moved to its real name in one step.
enum class WriteStep { kOpen, kWrite, kSync, kRename };

// The prefix of those temporary files. A process killed in the middle of a
// write leaves one behind; the next WorkFolder made over the same folders
// deletes those of processes that no longer run.
inline constexpr char kWritingPrefix[] = ".writing-";

enum class SameName {
  kReplace,  // a file of the same name is replaced
  kAvoid,    // a taken name gets "a".."x" before ".txt", then "x-2", "x-3"...: nothing is replaced
};

class WorkFolder {
 public:
  WorkFolder(fs::path root, std::string folder);

  const fs::path& Root() const { return root_; }
  fs::path Folder() const { return root_ / folder_; }
  std::string PathOf(const std::string& name) const { return (Folder() / name).string(); }

  // When set, nothing is written, renamed or deleted; names are still made.
  bool no_save = false;
  // What was written (in order, once per write) and renamed since the last
  // ClearRecord.
  std::vector<std::string> written;
  std::string renamed_to;
  void ClearRecord() {
    written.clear();
    renamed_to.clear();
  }
  // A seam for tests: called before each step of every write of this
  // folder; a non-zero return fails that step with it as the error number,
  // as if the system had returned it.
  std::function<int(WriteStep)> fail_step;

  // Creates the root and the WorkFolder when missing, then the file. Returns
  // the path written. Throws FileError.
  std::string Write(const FileImage& file, SameName same = SameName::kReplace);
  // As Write, for the files a run leaves (snapshots, "仮" files): never
  // replaces anything. When the name `same` picks is taken, the first free
  // of "-2", "-3", ... before ".txt" is used; the name's first bytes stay,
  // so a snapshot's name still reads as one. Throws FileError.
  std::string WriteNew(const FileImage& file, SameName same = SameName::kReplace);
  // "Perfect-" rename of a file; returns the new path, or "" when nothing
  // was renamed (name already starts with "Perfect-", missing file, name
  // taken). Throws FileError when the file is there, the new name is free
  // and the rename still fails.
  std::string RenamePerfect(const std::string& path);
  // Deletes a file this program wrote (a rotated snapshot).
  void Remove(const std::string& path);
  // Writes a file of the root folder, beside the WorkFolder (a program's
  // settings), replacing one of the same name; creates the root when
  // missing. Not recorded in `written`; nothing with no_save. Returns the
  // path. Throws FileError.
  std::string WriteInRoot(const FileImage& file) const;
  // Deletes the temporary files that writes of processes no longer running
  // left in the root and the WorkFolder (a kill in the middle of a write);
  // those of running processes, this one included, are left alone. Done
  // when a WorkFolder is made.
  void CleanLeftovers() const;

 private:
  std::string FreeName(const std::string& name) const;
  // Creates the folders and writes `bytes` to a new file of its own in the
  // WorkFolder; returns its path. `target` names the file in errors.
  std::string WriteTemp(const fs::path& dir, const std::string& bytes, const std::string& target) const;
  // The temporary file to its real name, replacing what is there.
  void MoveInto(const std::string& tmp, const std::string& path) const;
  // The error number a test makes `step` fail with (0: none).
  int Injected(WriteStep step) const { return fail_step ? fail_step(step) : 0; }
  fs::path root_;
  std::string folder_;
};

}  // namespace fw
