#include "game_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace orvanta::ui {

void InstallFontSubstitution() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const QString family = QString::fromUtf16(kGameFontFamily);
  if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return;
  QFont::insertSubstitutions(family, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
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
