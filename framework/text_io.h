#pragma once
// Fixed-width single-byte text: the layout of every puzzle and snapshot
// file. Lines end with CR LF when written; a reader takes LF alone as well,
// so that a file kept by a tool that changed its line ends still loads. The
// reader checks what the layout leaves to trust (length, line ends, numbers,
// nothing after the layout) and names the file, the line and the column in
// its errors.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/files.h"

namespace fw {

class FixedReader {
 public:
  FixedReader(std::string bytes, std::string file) : bytes_(std::move(bytes)), file_(std::move(file)) {}

  // Next byte of a field. Throws FileError when the file or the line ends
  // before the field does.
  char Byte();
  // The end of a line: CR LF, or LF alone.
  void LineEnd();
  // `width` bytes holding a whole number, right-aligned with spaces.
  long Number(int width);
  void Skip(int n);
  // The layout is over: nothing may follow.
  void End();
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  int Line() const { return line_; }
  // Added to every error, after the problem: why the file was read as it
  // was (a snapshot, by its name).
  void SetNote(std::string note) { note_ = std::move(note); }
  // Throws FileError at the field read last (the line and column where it
  // starts).
  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  [[noreturn]] void FailAt(int line, int column, const std::string& problem) const;
  std::string bytes_;
  std::string file_;
  std::string note_;
  size_t pos_ = 0;
  int line_ = 1, column_ = 1;              // of the next byte
  int field_line_ = 1, field_column_ = 0;  // where the field read last starts
};

// The whole number an input box holds: spaces around it, an optional sign
// and one to nine digits; nullopt for any other text.
std::optional<long> ParseWholeNumber(const std::string& text);
// The message every input box of the windows shows for a text that is no
// whole number.
std::string NotAWholeNumber(const std::string& text);

// A character of a file as an error message shows it: "「x」", "空白" for a
// space, or its code when it is no printable ASCII character.
std::string Shown(char c);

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

}  // namespace fw
