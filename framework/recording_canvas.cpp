/*
 * Records each Canvas call as one line of text with its coordinates, its colour as #RRGGBB and its
 * pen or size, so tests can compare drawings as strings. Every access to the list of calls takes
 * the mutex.
 */
#include "framework/recording_canvas.h"

#include <cstdio>

namespace fw {

namespace {
std::string Hex(uint32_t c) {
  char b[8];
  // Bits above the 24 colour bits are masked off, so the output is always seven characters, e.g.
  // 0xFF0000 gives "#FF0000", which the 8-byte buffer holds with its terminator.
  std::snprintf(b, sizeof b, "#%06X", c & 0xFFFFFF);
  return b;
}
}  // namespace

void RecordingCanvas::Add(std::string s) {
  std::lock_guard<std::mutex> lock(mu_);
  calls_.push_back(std::move(s));
}

void RecordingCanvas::FillRect(int l, int t, int r, int b, uint32_t c) {
  Add("fill " + std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," +
      std::to_string(b) + " " + Hex(c));
}

void RecordingCanvas::FrameRect(int l, int t, int r, int b, uint32_t c, int pen) {
  Add("frame " + std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," +
      std::to_string(b) + " " + Hex(c) + " pen" + std::to_string(pen));
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2, uint32_t c, int pen) {
  Add("line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
      std::to_string(y2) + " " + Hex(c) + " pen" + std::to_string(pen));
}

void RecordingCanvas::Polyline(const std::vector<Point>& pts, uint32_t c, int pen) {
  std::string s = "poly";
  for (const Point& p : pts) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  Add(s + " " + Hex(c) + " pen" + std::to_string(pen));
}

void RecordingCanvas::Text(int x, int y, const std::string& text, int size, uint32_t c, bool bold) {
  // The text goes between the quotes as it is, with no escaping.
  Add("text " + std::to_string(x) + "," + std::to_string(y) + " \"" + text + "\" size" +
      std::to_string(size) + " " + Hex(c) + (bold ? " bold" : ""));
}

std::vector<std::string> RecordingCanvas::Calls() const {
  std::lock_guard<std::mutex> lock(mu_);
  // Returns a copy of the list, taken under the lock.
  return calls_;
}

std::vector<std::string> RecordingCanvas::Matching(const std::string& part) const {
  std::vector<std::string> out;
  // A plain substring test on that copy: "fill" also matches a text call whose text contains that
  // word.
  for (const std::string& c : Calls())
    if (c.find(part) != std::string::npos) out.push_back(c);
  return out;
}

void RecordingCanvas::Clear() {
  std::lock_guard<std::mutex> lock(mu_);
  calls_.clear();
}

}  // namespace fw
