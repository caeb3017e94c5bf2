// The pictures other than the map: the two link pictures, the end screen's
// victory and defeat pictures and the program icon.
#pragma once

#include <QImage>

namespace orvanta::picgen {

// 54 x 18 times scale, 24-bit: a blue help badge and "説明書" in pure blue.
QImage DrawHelpLink(int scale);
// 76 x 18 times scale, 24-bit: a small house and "Pelumo" in pure blue.
QImage DrawHomeLink(int scale);
// 480 x 360 times scale, indexed: the golden castle under a bright sky.
QImage DrawVictory(int scale);
// 480 x 360 times scale, indexed in five colours: the black castle under a
// dark red sky.
QImage DrawDefeat(int scale);
// size x size, indexed in at most 16 colours: the title in yellow on black
// (only its first letter below 48 pixels).
QImage DrawIcon(int size);

// Fails (std::runtime_error) unless the fonts the pictures are lettered in
// are installed, so that a machine without them cannot quietly draw the
// pictures in another face.
void CheckFonts();

}  // namespace orvanta::picgen
