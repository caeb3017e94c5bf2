// The seasons, the autumn harvest, and the ageing and succession of spring.

#include <string_view>

#include "game.h"
#include "module1.h"
#include "random.h"
#include "screen.h"
#include "texts.h"

namespace orvanta {
namespace {

// Twenty characters; an heir's drawn one is picked by Int(20 * r), which gives indices 0..19.
constexpr std::u32string_view kHeirCharacters = U"頼忠豊長国綱広恒就直昭行朝敏康治定興継憲";
// Fourteen characters, one per house; house d takes the one at d - 1.
constexpr std::u32string_view kHouseCharacters = U"光信家勝氏勝義宗秀元親義家久";

// Houses whose heirs put the drawn character first and the house's own last.
bool HouseCharacterComesLast(int daimyo) {
  return daimyo == 8 || daimyo == 10 || daimyo == 11 || daimyo == 14;
}

// Rice gains the kokudaka less one per soldier, and gold gains Int(Town / 10) + 1, so a town of 35
// adds 4. A rice deficit empties the store and halves the soldiers, rounded down; both stores are
// then capped.
void Harvest(Module1& s, int p) {
  s.Rice[p] = static_cast<std::int16_t>(s.Rice[p] + s.Kokudaka[p] - s.Soldiers[p]);
  s.Gold[p] = static_cast<std::int16_t>(s.Gold[p] + Int(s.Town[p] / 10.0) + 1);
  if (s.Rice[p] < 0) {
    s.Rice[p] = 0;
    s.Soldiers[p] = static_cast<std::int16_t>(Int(s.Soldiers[p] / 2.0));
  }
  if (s.Rice[p] > kStoreCap) s.Rice[p] = kStoreCap;
  if (s.Gold[p] > kStoreCap) s.Gold[p] = kStoreCap;
}

}  // namespace

void Game::AdvanceCalendar() {
  Module1& s = state_;
  for (int p = 1; p <= kProvinceCount; ++p) {
    // The calendar moves only once every province has acted; until then each call changes nothing.
    if (s.Acted[p] != 1) return;
  }
  for (int p = 1; p <= kProvinceCount; ++p) s.Acted[p] = 0;

  s.Season = static_cast<std::uint8_t>(s.Season + 1);
  // Season 4 wraps to 1, and the harvest comes with that wrap.
  if (s.Season == 5) {
    s.Season = 1;
    for (int p = 1; p <= kProvinceCount; ++p) Harvest(s, p);
  }
  screen_.SetSeasonLabel(SeasonText(s.Season));
  // Only season 3 starts a new year, with its ageing and successions.
  if (s.Season != 3) return;

  s.Year = static_cast<std::int16_t>(s.Year + 1);
  screen_.SetYearLabel(DecimalText(s.Year));
  for (int d = 1; d <= kProvinceCount; ++d) {
    if (ProvincesHeldBy(s, d) == 0) continue;  // a fallen house no longer ages
    s.Age[d] = static_cast<std::uint8_t>(s.Age[d] + 1);
    // Both draws are made for every surviving house, whether or not a succession follows.
    const double r1 = random_.Next();
    const double r2 = random_.Next();
    if (s.Age[d] > 40 + 99 * r1 && 3 * r2 < 1) SucceedDaimyo(d);
    // This test sees the age after any succession above, which has already lowered it.
    if (s.Age[d] > 75) SucceedDaimyo(d);
  }
}

void Game::SucceedDaimyo(int d) {
  Module1& s = state_;
  const std::u32string oldName = s.DaimyoName[d];
  const std::u32string family = FamilyPart(oldName);
  const char32_t house = kHouseCharacters[d - 1];
  std::u32string newName;
  // Redraws until the new name differs from the old one, so an heir never repeats the name.
  do {
    const char32_t drawn = kHeirCharacters[Int(20 * random_.Next())];
    const std::u32string given = HouseCharacterComesLast(d) ? std::u32string{drawn, house}
                                                             : std::u32string{house, drawn};
    newName = family + given;
  } while (newName == oldName);

  screen_.ShowMessage(oldName + U"没 " + newName + U"が跡を継ぎます");
  s.DaimyoName[d] = newName;
  // The heir is 20 to 34 years younger than the age just reached.
  s.Age[d] = static_cast<std::uint8_t>(s.Age[d] - 20 - Int(15 * random_.Next()));
  s.Ability[d] = static_cast<std::uint8_t>(Int(9 * random_.Next()) + 1);
}

}  // namespace orvanta
