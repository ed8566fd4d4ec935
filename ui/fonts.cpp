/*
 * Builds the window font from a list of families tried in order, with a sans-serif hint behind
 * them, at a pixel height.
 */
#include "ui/fonts.h"

#include <QStringList>

namespace ui {

QFont WindowFont(int pixel_size, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                    QStringLiteral("TakaoPGothic")});
  font.setStyleHint(QFont::SansSerif);
  // Zero or negative sizes become 1 pixel rather than reaching the font.
  font.setPixelSize(pixel_size > 0 ? pixel_size : 1);
  font.setBold(bold);
  return font;
}

}  // namespace ui
