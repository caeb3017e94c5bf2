#pragma once
// The game's Japanese face. Every text is drawn in "ＭＳ Ｐゴシック"; where that
// face is not installed, in IPA P Gothic (or another installed Japanese
// proportional Gothic) asked for by its own name, so Han characters never
// fall back to Chinese forms.

#include <QFont>

class QString;

namespace orvanta::ui {

inline constexpr char16_t kGameFontFamily[] = u"ＭＳ Ｐゴシック";

// The family the game's fonts use, chosen once from the installed fonts;
// call it only once the application exists (main does, before any widget).
const QString& GameFontFamily();

// The game's face at a point size (e.g. 9, 12, 14.25), regular or bold.
QFont GameFont(double pointSize, bool bold = false);

}  // namespace orvanta::ui
