/*
 * Fills a fresh position from a constant table of fourteen opening rows, one per province and
 * house, and answers two lookups on it: a province's castle name and how many provinces a house
 * holds. SetUpScenario copies row d into index d of every table, so index 0 of each table stays
 * untouched, and it makes each province the holding of its own house. CastleName reads the same
 * constant table, so it gives captions even before any game is set up.
 */
#include "module1.h"

namespace orvanta {
namespace {

// One row of the opening table: province d's castle, house d's head and
// province d's values.
struct OpeningRow {
  const char32_t* castle;
  const char32_t* name;
  int age, ability;
  int kokudaka, town, rice, gold, soldiers, guns, training;
  int slot1, slot2, slot3;
};

// The summer of 1582. Row d belongs to house d and province d: the castle,
// the head of the house, then the province's values and its neighbours.
constexpr OpeningRow kOpening[kProvinceCount] = {
    {U"京", U"明智光秀", 45, 5, 30, 35, 30, 10, 10, 20, 10, 2, 4, 9},
    {U"岐阜", U"織田信孝", 25, 6, 25, 25, 25, 20, 25, 20, 10, 1, 3, 4},
    {U"浜松", U"徳川家康", 20, 9, 30, 20, 50, 30, 30, 30, 40, 2, 5, 0},
    {U"北ノ庄", U"柴田勝家", 40, 7, 30, 20, 30, 20, 30, 20, 20, 1, 2, 6},
    {U"小田原", U"北条氏政", 40, 5, 35, 30, 30, 20, 30, 10, 10, 3, 6, 7},
    {U"春日山", U"上杉景勝", 30, 5, 30, 20, 25, 20, 25, 10, 20, 4, 5, 7},
    {U"常陸", U"佐竹義重", 35, 6, 20, 20, 20, 20, 20, 10, 10, 5, 6, 8},
    {U"米沢", U"伊達政宗", 15, 9, 20, 20, 20, 20, 20, 20, 20, 7, 0, 0},
    {U"姫路", U"羽柴秀吉", 30, 9, 30, 25, 60, 40, 45, 40, 35, 1, 10, 11},
    {U"安芸", U"毛利輝元", 25, 5, 30, 20, 30, 20, 30, 10, 10, 9, 12, 11},
    {U"土佐", U"長宗我部元親", 27, 8, 25, 20, 25, 20, 25, 10, 20, 9, 10, 0},
    {U"豊後", U"大友義鎮", 35, 6, 25, 20, 25, 20, 25, 15, 10, 10, 13, 14},
    {U"肥前", U"竜造寺隆信", 35, 6, 25, 20, 25, 20, 25, 15, 10, 12, 14, 0},
    {U"薩摩", U"島津義久", 30, 8, 25, 20, 25, 20, 25, 20, 40, 12, 13, 0},
};

}  // namespace

// Writes only the year, the season and the per-house and per-province tables; Acted, the player,
// the acting house and GameStarted keep whatever the state held, so the caller is expected to pass
// a freshly reset Module1.
void SetUpScenario(Module1& s) {
  s.Year = 1582;
  s.Season = 4;
  for (int d = 1; d <= kProvinceCount; ++d) {
    const OpeningRow& row = kOpening[d - 1];
    s.DaimyoName[d] = row.name;
    // Every value in the table fits the narrower field types, so these casts leave the numbers
    // unchanged.
    s.Age[d] = static_cast<std::uint8_t>(row.age);
    s.Ability[d] = static_cast<std::uint8_t>(row.ability);
    s.Kokudaka[d] = static_cast<std::int16_t>(row.kokudaka);
    s.Town[d] = static_cast<std::int16_t>(row.town);
    s.Rice[d] = static_cast<std::int16_t>(row.rice);
    s.Gold[d] = static_cast<std::int16_t>(row.gold);
    s.Soldiers[d] = static_cast<std::int16_t>(row.soldiers);
    s.Guns[d] = static_cast<std::int16_t>(row.guns);
    s.Training[d] = static_cast<std::int16_t>(row.training);
    // Each house starts with exactly its own province, so ProvincesHeldBy gives 1 for every house
    // at the outset.
    s.Owner[d] = static_cast<std::int16_t>(d);
    // A 0 in a slot leaves it empty: row 8 has slots 7, 0, 0, so province 8 gets province 7 as its
    // only neighbour.
    s.Neighbor[1][d] = static_cast<std::uint8_t>(row.slot1);
    s.Neighbor[2][d] = static_cast<std::uint8_t>(row.slot2);
    s.Neighbor[3][d] = static_cast<std::uint8_t>(row.slot3);
  }
}

std::u32string_view CastleName(int province) {
  // Index 0, the value of an empty neighbour slot, falls outside the range and gets an empty view,
  // as does any index above 14.
  if (province < 1 || province > kProvinceCount) return {};
  return kOpening[province - 1].castle;
}

// Scans provinces 1..14 only; a house that holds none gets 0.
int ProvincesHeldBy(const Module1& s, int daimyo) {
  int count = 0;
  for (int p = 1; p <= kProvinceCount; ++p) {
    if (s.Owner[p] == daimyo) ++count;
  }
  return count;
}

}  // namespace orvanta
