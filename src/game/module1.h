#pragma once
// The whole position of the game: thirteen tables indexed 0 to 14 and eight
// single values. Element 0 of every table is never written: it reads 0 (or the
// empty name), so an empty neighbour slot can be used as an index safely.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

inline constexpr int kProvinceCount = 14;  // provinces 1..14, houses 1..14
inline constexpr int kTableSize = kProvinceCount + 1;
inline constexpr int kSlotCount = 3;       // neighbour slots 1..3

// The caps of a province's values: its land (Kokudaka), town, troops,
// training and guns rise to kValueCap at most, its rice and gold to kStoreCap.
inline constexpr int kValueCap = 100;
inline constexpr int kStoreCap = 200;
// While a battle runs, Soldiers holds battle strengths: kBattleScale times
// the troops, so that a province's full army fights at kFullBattleStrength.
inline constexpr int kBattleScale = 100;
inline constexpr int kFullBattleStrength = kValueCap * kBattleScale;

template <typename T>
using Table = std::array<T, kTableSize>;

struct Module1 {
  // Per house (indexed by daimyo index).
  Table<std::u32string> DaimyoName{};  // family part of 2..4 characters + 2-character given name
  Table<std::uint8_t> Age{};
  Table<std::uint8_t> Ability{};       // 1..9

  // Per province (indexed by province index).
  Table<std::int16_t> Kokudaka{};
  Table<std::int16_t> Town{};
  Table<std::int16_t> Rice{};
  Table<std::int16_t> Gold{};
  Table<std::int16_t> Soldiers{};      // hundreds of soldiers; x kBattleScale during a battle
  Table<std::int16_t> Guns{};
  Table<std::int16_t> Training{};
  Table<std::int16_t> Owner{};         // daimyo index of the holding house
  Table<std::uint8_t> Acted{};         // 1 once the province has moved this season

  // Neighbor[s][p]: the s-th neighbour (s = 1..3) of province p, 0 for an empty slot.
  std::array<Table<std::uint8_t>, kSlotCount + 1> Neighbor{};

  std::int16_t Year = 0;
  std::uint8_t Season = 0;             // 1 autumn, 2 winter, 3 spring, 4 summer
  std::uint8_t ActingDaimyo = 0;
  std::uint8_t DefendingDaimyo = 0;
  std::uint8_t CurrentProvince = 0;
  std::uint8_t TargetProvince = 0;
  std::uint8_t PlayerDaimyo = 0;
  std::uint8_t GameStarted = 0;

  // Every table and single value alike.
  bool operator==(const Module1&) const = default;
};

// Writes the opening position of the summer of 1582 into a fresh state.
void SetUpScenario(Module1& state);

// The name of the castle of province p (1..14), which is also the caption of
// its button; empty for any other index.
std::u32string_view CastleName(int province);

// Number of provinces 1..14 held by house d.
int ProvincesHeldBy(const Module1& state, int daimyo);

}  // namespace orvanta
