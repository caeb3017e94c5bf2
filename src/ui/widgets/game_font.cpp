#include "game_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace orvanta::ui {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The installed Gothics that stand in for the game's face, best first.
QStringList StandIns() {
  QStringList families;
  for (std::size_t i = 1; i < kGameFaceFamilies.size(); ++i) families << FromUtf8(kGameFaceFamilies[i]);
  return families;
}

// The family the game's fonts ask for: the game's face where it is
// installed, else the first installed Gothic that stands in for it. Asking
// for an installed family by its own name finds it at once; asking for a
// missing one (even with a substitution) makes Qt search every installed font
// for fallbacks, for each kind of character, a large part of the start-up's
// font work.
QString ChooseFamily() {
  const QString gameFamily = GameFaceName();
  // The face may be known under another of its names (its English one):
  // hasFamily() also resolves those.
  if (QFontDatabase::hasFamily(gameFamily)) return gameFamily;
  const QStringList installed = QFontDatabase::families();
  const QStringList standIns = StandIns();
  for (const QString& gothic : standIns) {
    if (installed.contains(gothic, Qt::CaseInsensitive)) return gothic;
  }
  // None of them is installed: let the font matching pick what it can.
  QFont::insertSubstitutions(gameFamily, standIns);
  return gameFamily;
}

}  // namespace

QString GameFaceName() { return FromUtf8(kGameFaceFamilies.front()); }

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
