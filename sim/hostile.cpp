#include "hostile.h"

#include <climits>
#include <utility>

#include "headless_play.h"

namespace orvanta {
namespace {

// Everything a refused call must leave as it was.
struct Snapshot {
  Module1 state;
  std::size_t draws;
  long long screenCalls;
  bool computerTurnPending;
  bool turnRunning;
  bool over;
  LegalMoves legal;
};

Snapshot Take(const HeadlessGame& h) {
  return {h.state,
          h.random.Draws(),
          h.screen.CallCount(),
          h.game.ComputerTurnPending(),
          h.game.TurnRunning(),
          h.game.Over(),
          h.game.Legal()};
}

// What differs between two snapshots, "" when nothing does.
std::string Changes(const Snapshot& before, const Snapshot& after) {
  std::string changed;
  auto add = [&changed](const std::string& what) {
    changed += (changed.empty() ? "" : ", ") + what;
  };
  if (!(after.state == before.state)) add("the position");
  if (after.draws != before.draws) {
    add("the random draws (" + std::to_string(after.draws - before.draws) + " taken)");
  }
  if (after.screenCalls != before.screenCalls) {
    add("the screen (" + std::to_string(after.screenCalls - before.screenCalls) + " calls)");
  }
  if (after.computerTurnPending != before.computerTurnPending) add("whose turn it is");
  if (after.turnRunning != before.turnRunning) add("whether a turn runs");
  if (after.over != before.over) add("whether the game is over");
  if (!(after.legal == before.legal)) add("the buttons allowed");
  return changed;
}

}  // namespace

HostileDriver::HostileDriver(HeadlessGame& headless, std::uint64_t seed)
    : headless_(headless), noise_(seed ^ 0x686F7374696C6521ULL) {
  headless_.screen.SetModalHook([this](WaitingPoint point) { Fire(point); });
}

void HostileDriver::Fire(WaitingPoint point) {
  // A battle has dozens of rounds: fewer calls between them, so that they do
  // not crowd out the other waiting points.
  const unsigned most = point == WaitingPoint::BattleRound ? 2 : 6;
  const int burst = static_cast<int>(noise_() % most);
  for (int k = 0; k < burst; ++k) {
    const Call call = Draw();
    // An allowed call here (a castle before the choice of the house, the
    // tick of a computer turn) is the game's own next move: left to it.
    if (!Allowed(call)) FireRefused(call, point);
  }
}

std::optional<Button> HostileDriver::PlayersTurn(Player& base, const Module1& state,
                                                 const LegalMoves& legal) {
  constexpr int kMostCalls = 16;
  for (int k = 0; k < kMostCalls; ++k) {
    if (noise_() % 10 < 3) break;  // the base player's own move
    const Call call = Draw();
    if (!Allowed(call)) {
      FireRefused(call, WaitingPoint::PlayersTurn);
      continue;
    }
    ++counts_.fired;
    ++counts_.accepted;
    ++counts_.firedAt[static_cast<int>(WaitingPoint::PlayersTurn)];
    return Button{call.kind == Kind::Castle, call.index};
  }
  return base.ChooseMove(state, legal);
}

std::vector<std::string> HostileDriver::TakeFindings() { return std::exchange(findings_, {}); }

HostileDriver::Call HostileDriver::Draw() {
  const LegalMoves& shown = headless_.screen.ShownMoves();
  const auto kind = noise_() % 20;
  if (kind < 4) return {Kind::Tick, 0};
  if (kind < 13) {
    return {Kind::Castle,
            DrawIndex(kProvinceCount, shown.castles.data() + 1, {-1, 14, 15, 99, INT_MIN, INT_MAX})};
  }
  return {Kind::Command, DrawIndex(kCommandCount, shown.commands.data(), {-1, 8, 99, INT_MIN, INT_MAX})};
}

// An index for `count` buttons: one shown enabled now (which inside a modal
// call or a computer turn the rules must still refuse), any button, one of
// the `outside` indexes, or any int at all.
int HostileDriver::DrawIndex(int count, const bool* shown, std::initializer_list<int> outside) {
  const auto source = noise_() % 20;
  if (source < 5) {
    int enabled[kProvinceCount];
    int n = 0;
    for (int k = 0; k < count; ++k) {
      if (shown[k]) enabled[n++] = k;
    }
    if (n > 0) return enabled[noise_() % static_cast<unsigned>(n)];
  }
  if (source < 12) return static_cast<int>(noise_() % static_cast<unsigned>(count));
  if (source < 18) return outside.begin()[noise_() % outside.size()];
  return static_cast<int>(static_cast<std::uint32_t>(noise_()));
}

bool HostileDriver::Allowed(const Call& call) const {
  const Game& game = headless_.game;
  switch (call.kind) {
    case Kind::Tick:
      return game.ComputerTurnPending() && !game.TurnRunning() && !game.Over();
    case Kind::Castle:
      return call.index >= 0 && call.index < kProvinceCount && game.Legal().castles[call.index + 1];
    case Kind::Command:
      return call.index >= 0 && call.index < kCommandCount && game.Legal().commands[call.index];
  }
  return false;
}

void HostileDriver::FireRefused(const Call& call, WaitingPoint point) {
  ++counts_.fired;
  ++counts_.firedAt[static_cast<int>(point)];
  const int buttons = call.kind == Kind::Castle ? kProvinceCount : kCommandCount;
  if (call.kind != Kind::Tick && (call.index < 0 || call.index >= buttons)) ++counts_.outside;
  Game& game = headless_.game;
  const Snapshot before = Take(headless_);
  switch (call.kind) {
    case Kind::Tick: game.ClockTicked(); break;
    case Kind::Castle: game.CastleClicked(call.index); break;
    case Kind::Command: game.CommandClicked(CommandAt(call.index)); break;
  }
  const std::string changed = Changes(before, Take(headless_));
  if (changed.empty()) {
    ++counts_.refused;
    return;
  }
  const char* what = call.kind == Kind::Tick     ? "a clock tick"
                     : call.kind == Kind::Castle ? "a click on castle"
                                                 : "a click on command";
  // Appended piece by piece: g++ 12 warns (-Wrestrict) on the same text
  // built as one chain of + in an optimised build.
  std::string finding = what;
  if (call.kind != Kind::Tick) {
    finding += " ";
    finding += std::to_string(call.index);
  }
  finding += " ";
  finding += WaitingPointName(point);
  finding += ", where the rules must refuse it, changed ";
  finding += changed;
  findings_.push_back(std::move(finding));
}

}  // namespace orvanta
