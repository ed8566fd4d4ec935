#include "framework/text_io.h"

#include <cerrno>
#include <cstdlib>

namespace fw {

void FixedReader::Fail(const std::string& problem) const {
  throw FileError(file_ + ": line " + std::to_string(line_) + ": " + problem);
}

char FixedReader::Byte() {
  if (pos_ >= bytes_.size()) Fail("the file ends too early");
  return bytes_[pos_++];
}

void FixedReader::LineEnd() {
  const char cr = Byte();
  const char lf = Byte();
  if (cr != '\r' || lf != '\n') Fail("the line is not as long as its layout says");
  ++line_;
}

void FixedReader::Skip(int n) {
  for (int i = 0; i < n; ++i) Byte();
}

long FixedReader::Number(int width) {
  std::string field;
  for (int i = 0; i < width; ++i) field += Byte();
  size_t b = field.find_first_not_of(' ');
  if (b == std::string::npos) Fail("a number is missing");
  const std::string digits = field.substr(b);
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(digits.c_str(), &end, 10);
  if (end == digits.c_str() || *end != '\0' || errno == ERANGE)
    Fail("\"" + field + "\" is not a number");
  return v;
}

void FixedWriter::Right(long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) out_.append(width - s.size(), ' ');
  out_ += s;
}

void PutStack(FixedWriter& w, const GuessStack& stack) {
  w.Right(stack.top, 8);
  w.LineEnd();
  for (int k = 1; k <= stack.top; ++k) {
    w.Right(stack[k], 8);
    w.LineEnd();
  }
}

}  // namespace fw
