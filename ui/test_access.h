#pragma once
// Driving a window from QTest-based tests: clicks at client positions that
// land on whatever is there (a control, or the canvas beneath labels and
// group boxes), the backing image with every queued call delivered, and the
// controls by their program ids. Link the `ui_test_access` library.
#include <QImage>
#include <cstdint>
#include <string>

#include "framework/analysis_run.h"
#include "ui/main_window.h"

namespace ui::test {

// Delivers every call queued to the GUI thread (drawing, control changes,
// messages) and other pending events.
void Flush();

// A left click at a client position, delivered as the window system would:
// to the control under it, or to the canvas (then WindowProgram::Clicked gets
// the position plus the frame offset).
void ClickAt(MainWindow& window, int x, int y);
// The same at a window position, the coordinates the programs' hit tests use
// (the client position plus the frame offset).
void ClickAtWindowPosition(MainWindow& window, int window_x, int window_y);
// A left click at the middle of a control (for a list box, of its line `row`).
void ClickControl(MainWindow& window, int id, int row = -1);
// Clicks an up-down's arrow `times` times (negative: the down arrow).
void StepUpDown(MainWindow& window, int id, int times);
// Types into an edit box as the user would (after selecting its text when
// `replace`), so that EditChanged runs.
void TypeInto(MainWindow& window, int id, const std::string& text, bool replace = true);

// The backing image after Flush, and one of its pixels as 0xRRGGBB.
const QImage& Image(MainWindow& window);
uint32_t Pixel(MainWindow& window, int x, int y);
// How many pixels of left..right-1 x top..bottom-1 have the colour.
int CountIn(MainWindow& window, int left, int top, int right, int bottom, uint32_t colour);

// A label's text once every queued call is delivered.
std::string LabelText(MainWindow& window, int id);
// Lets the window take the worker's calls until the run is over.
void WaitForRun(fw::AnalysisRun& run);

}  // namespace ui::test
