#pragma once
// A program's board as a picture: "PROGRAM render FILE -o OUT.png|OUT.svg
// [--solution] [--scale F]". The window's own code draws it, through the
// drawing seam, onto the canvas the window uses (never shown) for a PNG,
// and onto an SVG generator as well for an SVG.
#include <QImage>
#include <filesystem>
#include <string>

#include "ui/app.h"

namespace ui {

struct RenderRequest {
  std::string file;        // a puzzle or snapshot, loaded as the load button does
  bool solution = false;   // then "表示": the merged solution of a snapshot
  double scale = 1;        // device pixels per window pixel
  std::string svg_path;    // when not empty, the drawing goes there as SVG too
};

// The window's canvas after the file is loaded (and shown). The window works
// on a scratch root folder of its own under `scratch`, so that nothing of the
// user's is written. Throws std::runtime_error with a message that names the
// file and what went wrong. Needs a QApplication.
QImage RenderBoard(const MakeWindow& make, const std::filesystem::path& scratch, const RenderRequest& request);

// "render" with its arguments (those after the word "render"): makes the
// application offscreen and writes the picture. Returns the exit status.
int RenderMain(const fw::ProgramInfo& info, int argc, char** argv, const MakeWindow& make);

}  // namespace ui
