#include "game_runner.h"

#include <memory>
#include <optional>
#include <utility>

#include "game.h"
#include "headless_play.h"
#include "module1.h"
#include "promise_checker.h"

namespace orvanta {
namespace {

constexpr int kOpeningYear = 1582;

// What the hand-over of a turn promises on the screen: the acting castle is
// the one red castle; a computer turn runs the clock, a turn of the player
// stops it; and the buttons shown are exactly those the rules allow.
void CheckHandOver(const Module1& s, const Game& game, const HeadlessScreen& screen,
                   std::vector<std::string>& broken) {
  const int p = s.CurrentProvince;
  if (screen.RedCastle() != p) {
    broken.push_back("castle " + std::to_string(screen.RedCastle()) + " is red while province " +
                     std::to_string(p) + " acts");
  }
  const bool computerTurn = s.ActingDaimyo != s.PlayerDaimyo;
  if (game.ComputerTurnPending() != computerTurn || screen.ClockRunning() != computerTurn) {
    broken.push_back(std::string(computerTurn ? "computer" : "player's") +
                     " turn with the computer's turn " +
                     (game.ComputerTurnPending() ? "pending" : "not pending") + " and the clock " +
                     (screen.ClockRunning() ? "running" : "stopped"));
  }
  if (!(screen.ShownMoves() == game.Legal())) {
    broken.push_back("the buttons shown on the turn of province " + std::to_string(p) +
                     " are not those the rules allow");
  }
}

// The end screen shows victory exactly when the player holds all fourteen
// provinces and defeat exactly when he holds none; then the program ends and
// nothing can be clicked.
void CheckEnding(const Module1& s, const Game& game, const HeadlessScreen& screen,
                 std::vector<std::string>& broken) {
  const int held = ProvincesHeldBy(s, s.PlayerDaimyo);
  const auto outcome = screen.ShownOutcome();
  if (!outcome || !screen.ProgramEnded() || !game.Over()) {
    broken.push_back("the game ended without end screen and end of program");
  } else if ((*outcome == Outcome::Victory) != (held == kProvinceCount) ||
             (*outcome == Outcome::Defeat) != (held == 0)) {
    broken.push_back(std::string(*outcome == Outcome::Victory ? "victory" : "defeat") +
                     " shown with the player holding " + std::to_string(held) + " provinces");
  }
  if (screen.ClockRunning()) broken.push_back("the clock still runs after the end");
  if (!(game.Legal() == LegalMoves{})) broken.push_back("buttons are allowed after the end");
}

// The house holding the most provinces, 0 when two or more hold as many.
int Leader(const Module1& s) {
  int leader = 0;
  int most = 0;
  bool tie = false;
  for (int d = 1; d <= kProvinceCount; ++d) {
    const int held = ProvincesHeldBy(s, d);
    if (held > most) {
      leader = d;
      most = held;
      tie = false;
    } else if (held == most) {
      tie = true;
    }
  }
  return tie ? 0 : leader;
}

// Watches a game for the simulator: counts the player's moves by kind, runs
// the hostile noise at every waiting point of a hostile game, and checks
// every promise after every turn, stopping at the first broken one.
class RunWatcher final : public PlayObserver {
 public:
  RunWatcher(HeadlessGame& headless, GameResult& result, HostileDriver* hostile)
      : headless_(headless), result_(result), hostile_(hostile), checker_(OpeningPosition()) {}

  // In a hostile game: the noise, then the promises again, on the position
  // the refused calls must have left as it was (there is none before the
  // start). What is found stops the game at the next check.
  void Waiting(WaitingPoint point) override {
    if (!hostile_) return;
    hostile_->Fire(point);
    if (point == WaitingPoint::BeforeStart) return;
    for (std::string& broken : checker_.Check(headless_.state)) late_.push_back(std::move(broken));
    for (std::string& finding : hostile_->TakeFindings()) late_.push_back(std::move(finding));
  }

  void BeforeMove(const Button& button) override {
    const Module1& s = headless_.state;
    PlayerMoves& moves = result_.playerMoves;
    if (button.castle) {
      if (s.GameStarted == 1 && s.Owner[button.index + 1] == s.ActingDaimyo) {
        ++moves.transfers;
      } else if (s.GameStarted == 1) {
        ++moves.attacks;
      }
      return;
    }
    const Command command = CommandAt(button.index);
    if (command == Command::Pass) {
      ++moves.passes;
    } else if (command == Command::InspectDomain) {
      ++moves.inspections;
    } else {
      ++moves.paidActions;
    }
  }

  bool AfterTurn() override {
    const Module1& s = headless_.state;
    std::vector<std::string> broken = TakeLate();
    for (std::string& promise : checker_.Check(s)) broken.push_back(std::move(promise));
    if (s.GameStarted != 1) broken.push_back("the click on a castle chose no house");
    for (std::string& finding : headless_.screen.TakeFindings()) broken.push_back(std::move(finding));
    if (headless_.screen.ProgramEnded()) {
      CheckEnding(s, headless_.game, headless_.screen, broken);
    } else {
      CheckHandOver(s, headless_.game, headless_.screen, broken);
    }
    if (broken.empty()) return true;
    Broken(std::move(broken));
    return false;
  }

  // Marks the game as stopped by broken promises, after the turns played.
  void Broken(std::vector<std::string> broken) {
    result_.end = GameEnd::BrokenPromise;
    result_.brokenPromises = std::move(broken);
  }

  // What the hostile noise broke since the last turn's check (after the end,
  // say), taken once.
  std::vector<std::string> TakeLate() {
    if (hostile_) {
      for (std::string& finding : hostile_->TakeFindings()) late_.push_back(std::move(finding));
    }
    return std::exchange(late_, {});
  }

 private:
  HeadlessGame& headless_;
  GameResult& result_;
  HostileDriver* hostile_;
  PromiseChecker checker_;
  std::vector<std::string> late_;
};

}  // namespace

std::uint64_t GameSeed(std::uint64_t runSeed, std::uint64_t index) {
  // SplitMix64 over the pair, so neighbouring indices give unrelated seeds.
  std::uint64_t z = runSeed * 0x9E3779B97F4A7C15ULL + index + 0x632BE59BD9B4E019ULL;
  for (int round = 0; round < 2; ++round) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
  }
  return z;
}

std::uint64_t PositionChecksum(const Module1& s) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  auto mix = [&hash](std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (value >> (8 * byte)) & 0xFF;
      hash *= 0x100000001B3ULL;
    }
  };
  auto table = [&mix](const auto& values) {
    for (const auto value : values) mix(static_cast<std::uint64_t>(value));
  };
  for (const std::u32string& name : s.DaimyoName) {
    mix(name.size());
    for (const char32_t c : name) mix(c);
  }
  table(s.Age);
  table(s.Ability);
  table(s.Kokudaka);
  table(s.Town);
  table(s.Rice);
  table(s.Gold);
  table(s.Soldiers);
  table(s.Guns);
  table(s.Training);
  table(s.Owner);
  table(s.Acted);
  for (const auto& slot : s.Neighbor) table(slot);
  for (const int value : {int{s.Year}, int{s.Season}, int{s.ActingDaimyo}, int{s.DefendingDaimyo},
                          int{s.CurrentProvince}, int{s.TargetProvince}, int{s.PlayerDaimyo},
                          int{s.GameStarted}}) {
    mix(static_cast<std::uint64_t>(value));
  }
  return hash;
}

int LengthInYears(const GameResult& result) { return result.year - kOpeningYear; }

GameResult PlayGame(std::uint64_t seed, const GameSettings& settings) {
  GameResult result;
  result.seed = seed;

  HeadlessGame headless(seed);
  const std::unique_ptr<Player> base = MakePlayer(settings.player, headless.random);
  std::optional<HostileDriver> hostile;
  std::optional<HostilePlayer> hostilePlayer;
  if (settings.hostile) {
    hostile.emplace(headless, seed);
    hostilePlayer.emplace(*base, *hostile);
  }
  Player& player = hostilePlayer ? static_cast<Player&>(*hostilePlayer) : *base;
  RunWatcher watcher(headless, result, hostile ? &*hostile : nullptr);

  const PlayRecord record = PlayHeadless(headless.game, headless.random, player,
                                         {settings.house, settings.maxTurns}, watcher);
  result.turns = record.turns;
  if (record.stop == PlayStop::NoMove) watcher.Broken({"the player's turn offers no button to click"});
  // The calls fired after the end come after the last turn's check.
  if (result.end != GameEnd::BrokenPromise) {
    std::vector<std::string> late = watcher.TakeLate();
    if (!late.empty()) watcher.Broken(std::move(late));
  }
  if (result.end == GameEnd::BrokenPromise) {
    result.brokenAtTurn = result.turns;
  } else if (headless.screen.ShownOutcome()) {
    result.end = *headless.screen.ShownOutcome() == Outcome::Victory ? GameEnd::Victory : GameEnd::Defeat;
  }
  const Module1& state = headless.state;
  result.house = state.PlayerDaimyo;
  result.year = state.Year;
  result.season = state.Season;
  result.leader = Leader(state);
  result.checksum = PositionChecksum(state);
  result.endText = headless.screen.ShownEndText();
  result.messages = headless.screen.MessageCount();
  result.battles = headless.screen.BattleCount();
  if (hostile) result.hostile = hostile->Counts();
  return result;
}

}  // namespace orvanta
