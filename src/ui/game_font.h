#pragma once
// The game's Japanese face. Every text asks for "ＭＳ Ｐゴシック" by name; where
// that face is not installed it is mapped to IPA P Gothic, a Japanese
// proportional Gothic, so Han characters never fall back to Chinese forms.

#include <QFont>

namespace orvanta::ui {

inline constexpr char16_t kGameFontFamily[] = u"ＭＳ Ｐゴシック";

// Starts reading the system's font configuration on a thread of its own, so
// that it goes on while the application connects to the display; call it
// first thing in main. The first use of a font waits until it is done.
void StartReadingFontConfiguration();

// Maps the game's face to an installed Japanese Gothic if it is missing.
// Runs once; GameFont calls it, and main calls it before any widget exists.
void InstallFontSubstitution();

// The game's face at a point size (e.g. 9, 12, 14.25), regular or bold.
QFont GameFont(double pointSize, bool bold = false);

}  // namespace orvanta::ui
