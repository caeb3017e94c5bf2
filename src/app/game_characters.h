#pragma once
// The characters a face must have for the game to draw its texts in it.

#include <string>

namespace orvanta::ui {

// Printable ASCII (digits, the Latin names) and every character of the
// scenario's castle and head names, the command captions and the seasons.
// The face must also cover Japanese as fontconfig judges it (the kana and
// the common kanji); that is checked apart.
const std::u32string& GameCharacters();

}  // namespace orvanta::ui
