#include "game_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace orvanta::ui {
namespace {

// Installed Japanese Gothics that stand in for the game's face, best first.
QStringList JapaneseGothics() {
  return {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
}

// The family the game's fonts ask for: the game's face where it is
// installed, else the first installed Gothic that stands in for it. Asking
// for an installed family by its own name finds it at once; asking for a
// missing one (even with a substitution) makes Qt search every installed font
// for fallbacks, for each kind of character, a large part of the start-up's
// font work.
QString ChooseFamily() {
  const QString gameFamily = QString::fromUtf16(kGameFontFamily);
  // The face may be known under another of its names (its English one):
  // hasFamily() also resolves those.
  if (QFontDatabase::hasFamily(gameFamily)) return gameFamily;
  const QStringList installed = QFontDatabase::families();
  for (const QString& gothic : JapaneseGothics()) {
    if (installed.contains(gothic, Qt::CaseInsensitive)) return gothic;
  }
  // None of them is installed: let the font matching pick what it can.
  QFont::insertSubstitutions(gameFamily, JapaneseGothics());
  return gameFamily;
}

}  // namespace

const QString& GameFontFamily() {
  static const QString family = ChooseFamily();
  return family;
}

QFont GameFont(double pointSize, bool bold) {
  QFont font(GameFontFamily());
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace orvanta::ui
