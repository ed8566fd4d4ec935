#pragma once
// The one face every program uses: IPA P Gothic, the proportional Japanese
// Gothic of Debian's fonts-ipafont-gothic, with close relatives behind it so
// that Japanese text never falls back to boxes.
#include <QFont>

namespace ui {

// `pixel_size` is the height in pixels (the programs give sizes that way).
QFont WindowFont(int pixel_size, bool bold = false);

}  // namespace ui
