#include "game_font.h"

#include <QString>
#include <QStringList>

namespace orvanta::ui {

void InstallFontSubstitution() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // A substitution is only consulted when the family itself is not installed,
  // so it can be set without enumerating the fonts (which is slow at start-up).
  QFont::insertSubstitutions(QString::fromUtf16(kGameFontFamily), {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                      QStringLiteral("Noto Sans CJK JP")});
}

QFont GameFont(double pointSize, bool bold) {
  InstallFontSubstitution();
  QFont font(QString::fromUtf16(kGameFontFamily));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace orvanta::ui
