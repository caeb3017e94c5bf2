/*
 * Simulated players that pick a Button among the ones LegalMoves enables. There is a uniform
 * random player, a campaigner that attacks weak neighbours and otherwise builds its domain, and a
 * player that only passes. Alongside them are name lookups, a factory and the choice of the house.
 * Castles are indexed from 1 in LegalMoves but from 0 in a Button, so province p is clicked as
 * p-1.
 */
#include "players.h"

#include <array>

#include "module1.h"
#include "random.h"
#include "screen.h"

namespace orvanta {

std::optional<Button> RandomPlayer::ChooseMove(const Module1&, const LegalMoves& legal) {
  // Sized to hold every command and every castle at once.
  std::array<Button, kCommandCount + kProvinceCount> allowed;
  std::size_t count = 0;
  for (int k = 0; k < kCommandCount; ++k) {
    if (legal.commands[k]) allowed[count++] = {false, k};
  }
  for (int p = 1; p <= kProvinceCount; ++p) {
    if (legal.castles[p]) allowed[count++] = {true, p - 1};
  }
  if (count == 0) return std::nullopt;
  // Commands are listed before castles, and one draw scaled by the count picks among them.
  return allowed[Int(random_.Next() * static_cast<double>(count))];
}

// Takes the weakest allowed castle that is not its own and holds fewer than half of p's soldiers.
// With 30 soldiers, a castle holding 14 qualifies (28 < 30) but one holding 15 does not. On a tie,
// the lower province number stays the target.
std::optional<Button> CampaignerPlayer::ChooseMove(const Module1& s, const LegalMoves& legal) {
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
  // With no gold it inspects the domain. Otherwise it buys rice until the rice reaches soldiers +
  // 10, then hires soldiers up to kValueCap, then picks between training and guns by one draw.
  if (s.Gold[p] > 0) {
    if (s.Rice[p] < s.Soldiers[p] + 10) {
      command = Command::BuyRice;
    } else if (s.Soldiers[p] < kValueCap) {
      command = Command::HireSoldiers;
    } else {
      command = random_.Next() < 0.5 ? Command::TrainTroops : Command::BuyGuns;
    }
  }
  // A command the rules do not allow now: any allowed button instead.
  if (!legal.commands[CommandIndex(command)]) return RandomPlayer(random_).ChooseMove(s, legal);
  return Button{false, CommandIndex(command)};
}

std::optional<Button> PassingPlayer::ChooseMove(const Module1&, const LegalMoves& legal) {
  // With no pass allowed it returns no move, and PlayHeadless then stops with NoMove.
  if (!legal.commands[CommandIndex(Command::Pass)]) return std::nullopt;
  return Button{false, CommandIndex(Command::Pass)};
}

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

std::unique_ptr<Player> MakePlayer(PlayerKind kind, Random& random) {
  switch (kind) {
    case PlayerKind::Random: return std::make_unique<RandomPlayer>(random);
    case PlayerKind::Campaigner: return std::make_unique<CampaignerPlayer>(random);
    case PlayerKind::Pass: return std::make_unique<PassingPlayer>();
  }
  return nullptr;
}

Button ChooseHouse(int house, Random& random) {
  // Any other house, the default 0 included, becomes a castle drawn at random.
  if (house >= 1 && house <= kProvinceCount) return Button{true, house - 1};
  return Button{true, Int(random.Next() * kProvinceCount)};
}

}  // namespace orvanta
