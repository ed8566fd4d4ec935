/*
 * Fixed-width text is read and written here. FixedReader walks a byte buffer and tracks the line
 * and column of the next byte and of the field read last. Every failure throws a FileError at one
 * of those positions, with the reader's note appended. FixedWriter only appends bytes, ending
 * lines with CR LF.
 */
#include "framework/text_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fw {

std::optional<long> ParseWholeNumber(const std::string& text) {
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  // Spaces on both sides are trimmed, while a space inside the number is still rejected by the
  // digit loop below.
  const std::string t = text.substr(b, text.find_last_not_of(' ') - b + 1);
  const size_t sign = t[0] == '+' || t[0] == '-' ? 1 : 0;
  // The nine-digit limit keeps the value within the range of a 32-bit long. A lone sign is
  // rejected.
  if (t.size() == sign || t.size() - sign > 9) return std::nullopt;
  for (size_t i = sign; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  return std::strtol(t.c_str(), nullptr, 10);
}

std::string NotAWholeNumber(const std::string& text) { return "「" + text + "」は正しい整数値ではありません"; }

std::string Shown(char c) {
  // A char may be signed, so bytes from 0x80 up fall through to the hexadecimal form.
  if (c >= 0x21 && c < 0x7F) return std::string("「") + c + "」";
  if (c == ' ') return "空白";
  char buf[24];
  std::snprintf(buf, sizeof buf, "バイト0x%02X", static_cast<unsigned char>(c));
  return buf;
}

void FixedReader::FailAt(int line, int column, const std::string& problem) const {
  throw FileError(file_, line, column, note_.empty() ? problem : problem + "（" + note_ + "）");
}

void FixedReader::Fail(const std::string& problem) const { FailAt(field_line_, field_column_, problem); }

char FixedReader::Byte() {
  // Running out of bytes is reported at column 0, because no byte exists to point at.
  if (pos_ >= bytes_.size()) FailAt(line_, 0, "ファイルが途中で終わっています");
  const char c = bytes_[pos_];
  // A line end in the middle of a field means the line is shorter than the layout.
  if (c == '\r' || c == '\n') FailAt(line_, column_, "行が短すぎます（行の長さが書式と違います）");
  field_line_ = line_;
  field_column_ = column_;
  ++pos_;
  ++column_;
  return c;
}

void FixedReader::LineEnd() {
  if (pos_ >= bytes_.size()) FailAt(line_, 0, "ファイルが途中で終わっています");
  if (bytes_[pos_] == '\r') {
    if (pos_ + 1 >= bytes_.size() || bytes_[pos_ + 1] != '\n')
      FailAt(line_, column_, "行末のCRの後にLFがありません");
    pos_ += 2;
  } else if (bytes_[pos_] == '\n') {
    ++pos_;
  } else {
    // At column 1 nothing of the line has been read, so this line must be empty. Otherwise column_
    // - 1 bytes were read, and that count is the expected length.
    FailAt(line_, column_,
           column_ == 1 ? std::string("空行のはずの行に文字があります")
                        : "行が長すぎます（この行は" + std::to_string(column_ - 1) + "文字のはずです）");
  }
  ++line_;
  column_ = 1;
}

void FixedReader::Skip(int n) {
  for (int i = 0; i < n; ++i) Byte();
}

void FixedReader::End() {
  if (pos_ < bytes_.size()) FailAt(line_, 0, "書式の終わりの後に余分な内容があります");
}

long FixedReader::Number(int width) {
  const int line = line_, column = column_;
  std::string field;
  for (int i = 0; i < width; ++i) field += Byte();
  // Byte leaves the field position at the field's last byte, so it is reset to the field's first
  // byte for errors.
  field_line_ = line;
  field_column_ = column;
  size_t b = field.find_first_not_of(' ');
  if (b == std::string::npos) Fail("数がありません");
  const std::string digits = field.substr(b);
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(digits.c_str(), &end, 10);
  // A trailing space or any character after the digits leaves *end non-empty. For example, "  12 3
  // " fails here.
  if (end == digits.c_str() || *end != '\0' || errno == ERANGE) Fail("「" + field + "」は数ではありません");
  return v;
}

void FixedWriter::Right(long value, int width) {
  std::string s = std::to_string(value);
  // Unlike PutCounter, a number longer than its field is written in full, which widens the line.
  if (static_cast<int>(s.size()) < width) out_.append(width - s.size(), ' ');
  out_ += s;
}

}  // namespace fw
