/*
 * Builds, once on first use, the sorted set of distinct characters the game's texts use: printable
 * ASCII plus an opening scenario's castle and head names, the command captions and the four season
 * texts.
 */
#include "game_characters.h"

#include <algorithm>

#include "command.h"
#include "module1.h"
#include "texts.h"

namespace orvanta::ui {

const std::u32string& GameCharacters() {
  static const std::u32string characters = [] {
    std::u32string all;
    for (char32_t c = 0x20; c < 0x7f; ++c) all += c;
    Module1 opening;
    SetUpScenario(opening);
    for (int p = 1; p <= kProvinceCount; ++p) {
      all += CastleName(p);
      all += opening.DaimyoName[p];
    }
    for (int k = 0; k < kCommandCount; ++k) all += CommandCaption(CommandAt(k));
    for (int season = 1; season <= 4; ++season) all += SeasonText(season);
    // Sorting first lets unique drop every repeat, leaving each character once in code-point
    // order.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return characters;
}

}  // namespace orvanta::ui
