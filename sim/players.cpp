#include "players.h"

#include <array>

#include "headless_screen.h"
#include "module1.h"
#include "random.h"

namespace orvanta {
namespace {

constexpr int kCommandCount = 8;
enum Command { kCultivate, kBuildTown, kHireSoldiers, kTrainTroops, kBuyGuns, kBuyRice, kInspect };

std::optional<Button> ChooseAtRandom(const HeadlessScreen& screen, Random& random) {
  std::array<Button, kCommandCount + kProvinceCount> enabled;
  std::size_t count = 0;
  for (int k = 0; k < kCommandCount; ++k) {
    if (screen.CommandEnabled(k)) enabled[count++] = {false, k};
  }
  for (int p = 1; p <= kProvinceCount; ++p) {
    if (screen.CastleEnabled(p)) enabled[count++] = {true, p - 1};
  }
  if (count == 0) return std::nullopt;
  return enabled[Int(random.Next() * static_cast<double>(count))];
}

// Attacks the weakest enabled foreign castle that holds less than half its
// soldiers; else keeps rice ahead of its soldiers, hires up to 100, then
// trains or buys guns; with no gold it inspects its domain.
std::optional<Button> ChooseCampaign(const Module1& s, const HeadlessScreen& screen,
                                     Random& random) {
  const int p = s.CurrentProvince;
  int target = 0;
  for (int q = 1; q <= kProvinceCount; ++q) {
    if (screen.CastleEnabled(q) && s.Owner[q] != s.ActingDaimyo &&
        s.Soldiers[q] * 2 < s.Soldiers[p] && (target == 0 || s.Soldiers[q] < s.Soldiers[target])) {
      target = q;
    }
  }
  if (target != 0) return Button{true, target - 1};
  int command = kInspect;
  if (s.Gold[p] > 0) {
    if (s.Rice[p] < s.Soldiers[p] + 10) {
      command = kBuyRice;
    } else if (s.Soldiers[p] < 100) {
      command = kHireSoldiers;
    } else {
      command = random.Next() < 0.5 ? kTrainTroops : kBuyGuns;
    }
  }
  if (!screen.CommandEnabled(command)) return ChooseAtRandom(screen, random);
  return Button{false, command};
}

}  // namespace

std::optional<PlayerKind> PlayerKindNamed(std::string_view name) {
  if (name == "random") return PlayerKind::Random;
  if (name == "campaigner") return PlayerKind::Campaigner;
  return std::nullopt;
}

const char* PlayerKindName(PlayerKind kind) {
  return kind == PlayerKind::Random ? "random" : "campaigner";
}

std::optional<Button> ChooseClick(PlayerKind kind, const Module1& state,
                                  const HeadlessScreen& screen, Random& random) {
  if (kind == PlayerKind::Random || state.GameStarted == 0) return ChooseAtRandom(screen, random);
  return ChooseCampaign(state, screen, random);
}

}  // namespace orvanta
