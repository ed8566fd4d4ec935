#pragma once
// Fixed-width single-byte text with CR LF line ends: the layout of every
// puzzle and snapshot file. The reader checks what the old loaders took on
// trust (length, line ends, numbers) and names the file and line in its
// errors.
#include <cstdint>
#include <string>

#include "framework/files.h"
#include "framework/guess_stack.h"

namespace fw {

class FixedReader {
 public:
  FixedReader(std::string bytes, std::string file) : bytes_(std::move(bytes)), file_(std::move(file)) {}

  // Next byte. Throws FileError when the file ends.
  char Byte();
  // The CR LF that ends a line.
  void LineEnd();
  // `width` bytes holding a whole number, right-aligned with spaces.
  long Number(int width);
  void Skip(int n);
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  int Line() const { return line_; }
  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  std::string bytes_;
  std::string file_;
  size_t pos_ = 0;
  int line_ = 1;
};

class FixedWriter {
 public:
  void Put(char c) { out_ += c; }
  void Put(const std::string& s) { out_ += s; }
  void LineEnd() { out_ += "\r\n"; }
  // A number right-aligned in `width` characters.
  void Right(long value, int width);
  const std::string& Bytes() const { return out_; }

 private:
  std::string out_;
};

// A snapshot's stack: its height, then entries 1..top, each number
// right-aligned in 8 characters on a line of its own.
void PutStack(FixedWriter& w, const GuessStack& stack);

}  // namespace fw
