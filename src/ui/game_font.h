#pragma once
// The game's Japanese face. Every text asks for "ＭＳ Ｐゴシック" by name; where
// that face is not installed it is mapped to IPA P Gothic, a Japanese
// proportional Gothic, so Han characters never fall back to Chinese forms.

#include <QFont>

namespace orvanta::ui {

inline constexpr char16_t kGameFontFamily[] = u"ＭＳ Ｐゴシック";

// Maps the game's face to an installed Japanese Gothic if it is missing.
// Runs once; GameFont calls it, and main calls it before any widget exists.
void InstallFontSubstitution();

// The game's face at a point size (e.g. 9, 12, 14.25), regular or bold.
QFont GameFont(double pointSize, bool bold = false);

}  // namespace orvanta::ui
