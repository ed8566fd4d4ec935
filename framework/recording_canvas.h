#pragma once
// A Canvas that records every call as a line of text, for tests that check
// what a program drew, where and in which colour.
#include <mutex>
#include <string>
#include <vector>

#include "framework/display.h"

namespace fw {

class RecordingCanvas : public Canvas {
 public:
  void FillRect(int l, int t, int r, int b, uint32_t c) override;
  void FrameRect(int l, int t, int r, int b, uint32_t c, int pen) override;
  void Line(int x1, int y1, int x2, int y2, uint32_t c, int pen) override;
  void Polyline(const std::vector<Point>& pts, uint32_t c, int pen) override;
  void Text(int x, int y, const std::string& text, int size, uint32_t c, bool bold) override;

  std::vector<std::string> Calls() const;
  // Calls that contain `part`.
  std::vector<std::string> Matching(const std::string& part) const;
  void Clear();

 private:
  void Add(std::string s);
  mutable std::mutex mu_;
  std::vector<std::string> calls_;
};

}  // namespace fw
