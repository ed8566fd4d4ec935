/*
 * Draws a program's board into a picture without showing a window. RenderMain reads the arguments
 * after "render", makes an offscreen QApplication and calls RenderBoard. RenderBoard builds the
 * program on a scratch folder, attaches it to a TeeCanvas and to memory controls, then runs its
 * handlers in the order a user would: Activated, the load button, the show button when asked, and
 * Closing. TeeCanvas sends each drawing call to the CanvasWidget that gives the PNG image and,
 * when an SVG path is set, to an SvgCanvas that records the same calls as shapes. A message the
 * program leaves while loading or showing becomes the exception, and that exception becomes exit
 * status 1.
 */
#include "ui/render.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgGenerator>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

#include "framework/display.h"
#include "framework/files.h"
#include "ui/canvas_widget.h"
#include "ui/fonts.h"

namespace ui {

namespace {

// The top byte is forced to opaque and only the low 24 bits are kept, so 0x123456 and 0xFF123456
// give the same opaque colour.
QColor Colour(uint32_t rgb) { return QColor::fromRgb(0xFF000000u | (rgb & 0xFFFFFFu)); }

// The same drawing as shapes and text in an SVG file: rectangles, aliased
// lines with square caps, and the window's font.
class SvgCanvas : public fw::Canvas {
 public:
  // The view box stays in window pixels while the output size is scaled and rounded to the nearest
  // pixel: a width of 301 at scale 1.5 gives 451.5 + 0.5, which becomes 452. The painter stays
  // open from here until End, and the white fill is laid under everything drawn later.
  SvgCanvas(const QString& path, int width, int height, double scale) {
    generator_.setFileName(path);
    generator_.setSize(QSize(static_cast<int>(width * scale + 0.5), static_cast<int>(height * scale + 0.5)));
    generator_.setViewBox(QRect(0, 0, width, height));
    painter_.begin(&generator_);
    painter_.fillRect(QRect(0, 0, width, height), Qt::white);
  }
  // Closing the painter is what finishes the file; false means it could not be written.
  bool End() { return painter_.end(); }

  // Right and bottom are exclusive; an empty or inverted rectangle draws nothing.
  void FillRect(int left, int top, int right, int bottom, uint32_t colour) override {
    if (left >= right || top >= bottom) return;
    painter_.fillRect(QRect(left, top, right - left, bottom - top), Colour(colour));
  }
  // The frame is drawn as four filled strips inside the rectangle, with a pen of at least 1. When
  // opposite strips would meet, the whole rectangle is filled: at 10 by 10, pen 3 gives strips
  // 0..3 and 7..10 with sides from 3 to 7, while pen 5 fills it.
  void FrameRect(int left, int top, int right, int bottom, uint32_t colour, int pen) override {
    if (left >= right || top >= bottom) return;
    pen = std::max(pen, 1);
    if (2 * pen >= right - left || 2 * pen >= bottom - top) return FillRect(left, top, right, bottom, colour);
    FillRect(left, top, right, top + pen, colour);
    FillRect(left, bottom - pen, right, bottom, colour);
    FillRect(left, top + pen, left + pen, bottom - pen, colour);
    FillRect(right - pen, top + pen, right, bottom - pen, colour);
  }
  void Line(int x1, int y1, int x2, int y2, uint32_t colour, int pen) override {
    Polyline({{x1, y1}, {x2, y2}}, colour, pen);
  }
  // A single point is drawn as a dot of the pen width. Square caps make lines reach past their end
  // points by half the pen.
  void Polyline(const std::vector<fw::Point>& points, uint32_t colour, int pen) override {
    if (points.empty()) return;
    QPolygonF polygon;
    // Centred on the pixels the window's canvas covers.
    for (const fw::Point& p : points) polygon << QPointF(p.x + 0.5, p.y + 0.5);
    painter_.setPen(QPen(Colour(colour), std::max(pen, 1), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (polygon.size() == 1)
      painter_.drawPoint(polygon[0]);
    else
      painter_.drawPolyline(polygon);
  }
  // (x, y) is the top left of the text, so the baseline is moved down by the font's ascent. Empty
  // text draws nothing, and the size is at least 1.
  void Text(int x, int y, const std::string& text, int size, uint32_t colour, bool bold) override {
    if (text.empty()) return;
    const QFont font = WindowFont(std::max(size, 1), bold);
    painter_.setFont(font);
    painter_.setPen(Colour(colour));
    painter_.drawText(QPoint(x, y + QFontMetrics(font).ascent()), QString::fromStdString(text));
  }

 private:
  QSvgGenerator generator_;
  QPainter painter_;
};

// Every call to the window's canvas, and to the SVG when there is one.
class TeeCanvas : public fw::Canvas {
 public:
  // Neither canvas is owned; svg may be null. Both must outlive the tee.
  TeeCanvas(CanvasWidget& canvas, fw::Canvas* svg) : canvas_(canvas), svg_(svg) {}
  void FillRect(int l, int t, int r, int b, uint32_t c) override {
    canvas_.FillRect(l, t, r, b, c);
    if (svg_) svg_->FillRect(l, t, r, b, c);
  }
  void FrameRect(int l, int t, int r, int b, uint32_t c, int pen) override {
    canvas_.FrameRect(l, t, r, b, c, pen);
    if (svg_) svg_->FrameRect(l, t, r, b, c, pen);
  }
  void Line(int x1, int y1, int x2, int y2, uint32_t c, int pen) override {
    canvas_.Line(x1, y1, x2, y2, c, pen);
    if (svg_) svg_->Line(x1, y1, x2, y2, c, pen);
  }
  void Polyline(const std::vector<fw::Point>& points, uint32_t c, int pen) override {
    canvas_.Polyline(points, c, pen);
    if (svg_) svg_->Polyline(points, c, pen);
  }
  void Text(int x, int y, const std::string& text, int size, uint32_t c, bool bold) override {
    canvas_.Text(x, y, text, size, c, bold);
    if (svg_) svg_->Text(x, y, text, size, c, bold);
  }

 private:
  CanvasWidget& canvas_;
  fw::Canvas* svg_;
};

// Returns the id of the first button whose caption matches exactly, or -1 when there is none.
int FindButton(const std::vector<fw::ControlDef>& table, const std::string& caption) {
  for (const fw::ControlDef& c : table)
    if (c.kind == fw::ControlKind::kButton && c.caption == caption) return c.id;
  return -1;
}

// A scratch folder of its own, removed with everything in it at the end.
class ScratchFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer. The
  // destructor ignores errors, so it never throws while unwinding.
  explicit ScratchFolder(const std::filesystem::path& under) {
    std::string pattern = (under / "render-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + under.string());
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace

// The scratch folder is declared first, so it is destroyed last, after the program that works in
// it.
QImage RenderBoard(const MakeWindow& make, const std::filesystem::path& scratch, const RenderRequest& request) {
  const ScratchFolder root(scratch);
  std::unique_ptr<fw::WindowProgram> form = make(root.path);
  const fw::WindowLayout layout = form->Window();
  const std::vector<fw::ControlDef> table = form->ControlTable();
  // The show button is required only when a solution is asked for.
  const int load = FindButton(table, "ロード"), show = FindButton(table, "表示");
  if (load < 0 || (request.solution && show < 0)) throw std::runtime_error("this window has no load or show button");
  CanvasWidget canvas(nullptr, layout.client_width, layout.client_height, request.scale);
  // No SVG generator exists, and no file is opened, unless an SVG path was given.
  std::optional<SvgCanvas> svg;
  if (!request.svg_path.empty())
    svg.emplace(QString::fromStdString(request.svg_path), layout.client_width, layout.client_height, request.scale);
  TeeCanvas tee(canvas, svg ? &*svg : nullptr);
  // The controls as the window starts them: their captions and checks.
  fw::MemoryControls controls;
  for (const fw::ControlDef& c : table) {
    controls.SetText(c.id, c.caption);
    controls.SetChecked(c.id, c.checked);
  }
  // Attach comes before Activated, so the program can draw and set controls while it starts.
  form->Attach(tee, controls);
  form->Activated();
  // This is set just before the load button runs, as the file that handler is to open. It is made
  // absolute so the answer does not depend on the current folder.
  controls.next_open = std::filesystem::absolute(request.file).string();
  form->ButtonClicked(load);
  // The last recorded message counts as the failure, including one left by Activated. The show
  // button runs only when loading left none.
  std::string problem = controls.messages.empty() ? "" : controls.messages.back();
  if (problem.empty() && request.solution) {
    form->ButtonClicked(show);
    if (!controls.messages.empty()) problem = controls.messages.back();
  }
  // Closing runs even after a failure, before the throw, so the program ends as a closed window
  // would.
  form->Closing();
  if (!problem.empty()) throw std::runtime_error(problem);
  // The SVG is finished only when no problem was found.
  if (svg && !svg->End()) throw std::runtime_error(request.svg_path + ": cannot write the SVG file");
  return canvas.Image();
}

namespace {

std::string RenderUsage(const std::string& program) {
  return "Usage: " + program +
         " render FILE -o OUT.png|OUT.svg [--solution] [--scale F]\n\n"
         "Draws the board of FILE (a puzzle or a snapshot) as the window shows it after\n"
         "loading it, with the window's own drawing, into a PNG or an SVG file (by the\n"
         "name of OUT). Nothing is analysed and nothing of the user's is written.\n\n"
         "Options:\n"
         "  -o OUT      the picture to write (.png or .svg); an existing file is replaced\n"
         "  --solution  as the window shows it after \"表示\": the merged solutions of a\n"
         "              snapshot (a finished analysis leaves them in its \"仮\" file, drawn\n"
         "              as it is)\n"
         "  --scale F   pixels per window pixel, 0.5 to 4 (default 1)\n\n"
         "Exit status: 0 written, 1 FILE could not be loaded or OUT not written, 2 usage error.\n";
}

}  // namespace

// The first two argv entries (the program and "render") are skipped; min keeps this in range when
// argc is below 2. Options may come in any order, a later -o or --scale replaces an earlier one,
// and a lone "-" counts as a file name.
int RenderMain(const fw::ProgramInfo& info, int argc, char** argv, const MakeWindow& make) {
  RenderRequest request;
  std::string out;
  const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  auto usage = [&](const std::string& problem) {
    std::cerr << info.name << ": " << problem << "\n" << RenderUsage(info.name);
    return 2;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << RenderUsage(info.name);
      return 0;
    } else if (a == "-o") {
      if (i + 1 >= args.size()) return usage("-o needs a file name");
      out = args[++i];
    } else if (a == "--solution") {
      request.solution = true;
    } else if (a == "--scale") {
      // A --scale with no value after it ends as a usage error.
      const std::optional<double> scale = i + 1 < args.size() ? fw::ParseScale(args[++i]) : std::nullopt;
      if (!scale) return usage("--scale takes a number from 0.5 to 4");
      request.scale = *scale;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage("unknown option \"" + a + "\"");
    } else if (request.file.empty()) {
      request.file = a;
    } else {
      return usage("render draws one file");
    }
  }
  if (request.file.empty()) return usage("no file to draw");
  // The name must be longer than the extension, and case counts, so ".png" alone and "OUT.PNG" are
  // both refused.
  auto ends_with = [&](const char* ext) {
    const std::string e = ext;
    return out.size() > e.size() && out.compare(out.size() - e.size(), e.size(), e) == 0;
  };
  const bool svg = ends_with(".svg");
  if (!svg && !ends_with(".png")) return usage("-o takes a file name ending in .png or .svg");
  // No display is needed: the picture is drawn offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, so the render options are never taken as Qt options. The count
  // lives for the whole function, as QApplication needs.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication app(qt_argc, qt_argv);
  if (svg) request.svg_path = out;
  try {
    // An error finding the temporary folder is also caught below and ends with status 1.
    const QImage image = RenderBoard(make, std::filesystem::temp_directory_path(), request);
    if (!svg && !image.save(QString::fromStdString(out), "PNG")) {
      std::cerr << info.name << ": " << out << ": cannot write the PNG file\n";
      return 1;
    }
  } catch (const std::exception& e) {
    const std::string message = e.what();
    // Load errors name the file already.
    std::cerr << info.name << ": " << (message.find(request.file) == std::string::npos ? request.file + ": " : "")
              << message << "\n";
    return 1;
  }
  return 0;
}

}  // namespace ui
