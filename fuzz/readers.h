#pragma once
// Every file reader of the programs, as the fuzz targets and the seed maker
// drive them: a program made fresh in a root folder, its load command, and
// the image its save command would write.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/command_line.h"

namespace fuzz {

enum class Format { kPuzzle, kSnapshot, kSettings };

struct Reader {
  const char* name;  // the fuzz target's name
  Format format;
  // The fixtures the seed corpus is made from (a folder of tests/).
  const char* fixtures;
  std::function<std::unique_ptr<fw::Program>(const std::filesystem::path& root)> make;
  // The bytes the program's save command would write now.
  std::function<std::string(fw::Program&)> puzzle_image;
};

// Every reader; empty where its family is not built.
const std::vector<Reader>& Readers();
const Reader* FindReader(const std::string& name);

// Everything a failed load must leave as it was: every plane of the board,
// the puzzle as the save command would write it, the current file and the
// elapsed-time offset.
struct State {
  std::vector<int16_t> planes;
  std::string puzzle;
  std::string path;
  int offset = 0;
  bool operator==(const State&) const = default;
};
State StateOf(const Reader& reader, fw::Program& program);

}  // namespace fuzz
