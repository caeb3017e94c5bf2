#pragma once
// The game's Japanese face. Every text is drawn in "ＭＳ Ｐゴシック"; where that
// face is not installed, in IPA P Gothic (or another installed Japanese
// proportional Gothic) asked for by its own name, so Han characters never
// fall back to Chinese forms.

#include <QFont>
#include <array>
#include <string_view>

class QString;

namespace orvanta::ui {

// The families the game may draw with, best first, in UTF-8: its own face,
// then the Japanese Gothics that stand in for it. The start-up looks them up
// in this order too, so that it remembers the face the game will ask for.
inline constexpr std::array<std::string_view, 4> kGameFaceFamilies = {"ＭＳ Ｐゴシック", "IPAPGothic", "IPAGothic",
                                                                      "Noto Sans CJK JP"};

// The game's own face, the first of them.
QString GameFaceName();

// The family the game's fonts use, chosen once from the installed fonts;
// call it only once the application exists (main does, before any widget).
const QString& GameFontFamily();

// The game's face at a point size (e.g. 9, 12, 14.25), regular or bold.
QFont GameFont(double pointSize, bool bold = false);

}  // namespace orvanta::ui
