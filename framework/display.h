#pragma once
// What the programs need of their window, as plain interfaces: a Canvas to
// draw on (client coordinates, colours as 0xRRGGBB) and Controls to read and
// set the window's controls. The Qt window implements both; tests record the
// calls; the command line draws nowhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

struct Point {
  int x, y;
};

inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xFF0000;

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Fills left..right-1 x top..bottom-1.
  virtual void FillRect(int left, int top, int right, int bottom, uint32_t colour) = 0;
  // Outline of left..right-1 x top..bottom-1 drawn inside with the pen width
  // (a rectangle with a hollow brush).
  virtual void FrameRect(int left, int top, int right, int bottom, uint32_t colour, int pen) = 0;
  virtual void Line(int x1, int y1, int x2, int y2, uint32_t colour, int pen) = 0;
  virtual void Polyline(const std::vector<Point>& points, uint32_t colour, int pen) = 0;
  // UTF-8 text with its top-left corner at (x, y); size is the pixel height.
  virtual void Text(int x, int y, const std::string& text, int size, uint32_t colour, bool bold) = 0;
  // Fills the field left..right-1 x top..bottom-1, then draws the text: as
  // one step, so that a window never shows the field cleared and its text
  // not yet drawn (a figure redrawn many times a second would blink).
  virtual void TextInField(int left, int top, int right, int bottom, uint32_t background, int x, int y,
                           const std::string& text, int size, uint32_t colour, bool bold) {
    FillRect(left, top, right, bottom, background);
    Text(x, y, text, size, colour, bold);
  }
};

class NullCanvas : public Canvas {
 public:
  void FillRect(int, int, int, int, uint32_t) override {}
  void FrameRect(int, int, int, int, uint32_t, int) override {}
  void Line(int, int, int, int, uint32_t, int) override {}
  void Polyline(const std::vector<Point>&, uint32_t, int) override {}
  void Text(int, int, const std::string&, int, uint32_t, bool) override {}
};

// Controls are named by the program's own ids (the index of its control
// table). Setters may be called from the worker thread: implementations
// deliver them to the window in order.
class Controls {
 public:
  virtual ~Controls() = default;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string Text(int id) const = 0;
  virtual bool Checked(int id) const = 0;
  virtual void SetChecked(int id, bool on) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  // The open-file dialog; nullopt when cancelled.
  virtual std::optional<std::string> OpenFile(const std::string& folder, const std::string& filter) = 0;
};

// Controls with no window: texts and check states kept in memory.
class MemoryControls : public Controls {
 public:
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) const override;
  bool Checked(int id) const override;
  void SetChecked(int id, bool on) override;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> OpenFile(const std::string&, const std::string&) override { return next_open; }

  std::vector<std::string> messages;
  std::optional<std::string> next_open;

 private:
  std::vector<std::string> texts_;
  std::vector<bool> checks_;
};

}  // namespace fw
