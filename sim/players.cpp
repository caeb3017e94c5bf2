#include "players.h"

#include <array>

#include "module1.h"
#include "random.h"
#include "screen.h"

namespace orvanta {
namespace {

std::optional<Button> ChooseAtRandom(const LegalMoves& legal, Random& random) {
  std::array<Button, kCommandCount + kProvinceCount> allowed;
  std::size_t count = 0;
  for (int k = 0; k < kCommandCount; ++k) {
    if (legal.commands[k]) allowed[count++] = {false, k};
  }
  for (int p = 1; p <= kProvinceCount; ++p) {
    if (legal.castles[p]) allowed[count++] = {true, p - 1};
  }
  if (count == 0) return std::nullopt;
  return allowed[Int(random.Next() * static_cast<double>(count))];
}

// Attacks the weakest allowed foreign castle that holds less than half its
// soldiers; else keeps rice ahead of its soldiers, hires up to 100, then
// trains or buys guns; with no gold it inspects its domain.
std::optional<Button> ChooseCampaign(const Module1& s, const LegalMoves& legal, Random& random) {
  const int p = s.CurrentProvince;
  int target = 0;
  for (int q = 1; q <= kProvinceCount; ++q) {
    if (legal.castles[q] && s.Owner[q] != s.ActingDaimyo && s.Soldiers[q] * 2 < s.Soldiers[p] &&
        (target == 0 || s.Soldiers[q] < s.Soldiers[target])) {
      target = q;
    }
  }
  if (target != 0) return Button{true, target - 1};
  Command command = Command::InspectDomain;
  if (s.Gold[p] > 0) {
    if (s.Rice[p] < s.Soldiers[p] + 10) {
      command = Command::BuyRice;
    } else if (s.Soldiers[p] < 100) {
      command = Command::HireSoldiers;
    } else {
      command = random.Next() < 0.5 ? Command::TrainTroops : Command::BuyGuns;
    }
  }
  if (!legal.commands[CommandIndex(command)]) return ChooseAtRandom(legal, random);
  return Button{false, CommandIndex(command)};
}

}  // namespace

std::optional<PlayerKind> PlayerKindNamed(std::string_view name) {
  if (name == "random") return PlayerKind::Random;
  if (name == "campaigner") return PlayerKind::Campaigner;
  if (name == "pass") return PlayerKind::Pass;
  return std::nullopt;
}

const char* PlayerKindName(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Random: return "random";
    case PlayerKind::Campaigner: return "campaigner";
    case PlayerKind::Pass: return "pass";
  }
  return "?";
}

std::optional<Button> ChooseMove(PlayerKind kind, const Module1& state, const LegalMoves& legal,
                                 Random& random) {
  switch (kind) {
    case PlayerKind::Random: return ChooseAtRandom(legal, random);
    case PlayerKind::Campaigner: return ChooseCampaign(state, legal, random);
    case PlayerKind::Pass:
      if (!legal.commands[CommandIndex(Command::Pass)]) return std::nullopt;
      return Button{false, CommandIndex(Command::Pass)};
  }
  return std::nullopt;
}

Button ChooseHouse(int house, Random& random) {
  if (house >= 1 && house <= kProvinceCount) return Button{true, house - 1};
  return Button{true, Int(random.Next() * kProvinceCount)};
}

}  // namespace orvanta
