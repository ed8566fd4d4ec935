#include <algorithm>
#include <sstream>

#include "framework/command_line.h"

namespace fw {

std::string ProgressText(const std::string& file, int elapsed, int solutions, int64_t guesses, int depth) {
  std::ostringstream t;
  t << std::filesystem::path(file).filename().string() << " " << elapsed << "s solutions=" << solutions
    << " guesses=" << guesses << " depth=" << depth;
  return t.str();
}

ProgressLine::ProgressLine(std::ostream& out, bool terminal, std::function<double()> now, int width)
    : out_(out), terminal_(terminal), now_(std::move(now)), width_(std::max(width, 10)) {}

namespace {

// The first bytes of `text` that fill at most `columns` columns of a
// terminal, cut between characters (East Asian characters take two).
std::string FitColumns(const std::string& text, int columns) {
  int used = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const int wide = c >= 0xE1 ? 2 : 1;  // from U+1000 on: the CJK ranges and beyond
    if (used + wide > columns || i + length > text.size()) break;
    used += wide;
    i += length;
  }
  return text.substr(0, i);
}

}  // namespace

void ProgressLine::Update(int slot, const std::string& file, int elapsed, int solutions, int64_t guesses,
                          int depth) {
  if (!terminal_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  parts_[slot] = ProgressText(file, elapsed, solutions, guesses, depth);
  const double now = now_();
  if (drawn_once_ && now - last_draw_ < kInterval) return;
  drawn_once_ = true;
  last_draw_ = now;
  std::string line;
  for (const auto& [s, text] : parts_) line += (line.empty() ? "" : " | ") + text;
  // One column short of the width: a full line would wrap on some terminals,
  // and the carriage return would then no longer reach its start.
  out_ << "\r" << FitColumns(line, width_ - 1) << "\x1b[K";
  out_.flush();
  shown_ = true;
}

void ProgressLine::Finished(int slot) {
  if (!terminal_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  parts_.erase(slot);
  if (parts_.empty()) ClearLocked();
}

void ProgressLine::Clear() {
  if (!terminal_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  ClearLocked();
}

void ProgressLine::Above(const std::function<void()>& write) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (terminal_) ClearLocked();
  write();
}

void ProgressLine::ClearLocked() {
  if (!shown_) return;
  out_ << "\r\x1b[K";
  out_.flush();
  shown_ = false;
}

}  // namespace fw
