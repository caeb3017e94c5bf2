#pragma once
// Playing a whole game with no windows, as the main window plays one: the
// game is started, a castle click chooses the house, the clock ticks every
// computer turn and a Player clicks on every turn of the player's, until the
// game ends. The simulator, the tests of the rules and of the promise checker
// and, through the simulator, the benchmarks all play their games here.

#include <cstddef>
#include <cstdint>

#include "game.h"
#include "headless_screen.h"
#include "module1.h"
#include "players.h"
#include "random.h"
#include "waiting_point.h"

namespace orvanta {

// A random source that hands out another's fractions and counts them, so
// that a check can tell whether a call took any draw.
class CountingRandom final : public Random {
 public:
  explicit CountingRandom(Random& source) : source_(source) {}
  double Next() override {
    ++draws_;
    return source_.Next();
  }
  void SeedFromClock() override { source_.SeedFromClock(); }
  std::size_t Draws() const { return draws_; }

 private:
  Random& source_;
  std::size_t draws_ = 0;
};

// What a headless game tells whoever watches it. Every function has a
// default that does nothing, so a watcher overrides only what it needs.
class PlayObserver {
 public:
  virtual ~PlayObserver() = default;
  // At each waiting point outside the modal calls: before the start, before
  // the choice of the house, before every turn, and after the end.
  virtual void Waiting(WaitingPoint) {}
  // Just before the click of a move of the player, the choice of the house
  // included.
  virtual void BeforeMove(const Button&) {}
  // After the choice of the house and after every turn; false stops the game.
  virtual bool AfterTurn() { return true; }
};

struct PlaySettings {
  int house = 0;                  // 1..14; 0: a castle clicked at random
  long long maxTurns = 1000000;   // turns after the choice of the house
};

enum class PlayStop {
  Ended,        // the game is over
  TurnLimit,    // maxTurns turns played without an end
  Stopped,      // the observer's AfterTurn said so
  NoMove,       // a turn of the player where the player found no move
};

struct PlayRecord {
  PlayStop stop = PlayStop::Ended;
  long long turns = 0;  // clock ticks and clicks after the choice of the house
};

// The opening position, as StartNewGame writes it before the choice of the
// house: what a PromiseChecker measures a headless game against.
const Module1& OpeningPosition();

// Plays a game on `game` (not yet started) from its start: the house by a
// castle click (drawn from `random` when none is given), then turn after
// turn, `player` choosing the player's moves.
PlayRecord PlayHeadless(Game& game, Random& random, Player& player, const PlaySettings& settings,
                        PlayObserver& observer);

// A whole game with no windows: the position, the game's random source from
// a fixed seed (counting its draws), the headless screen and the rules.
struct HeadlessGame {
  explicit HeadlessGame(std::uint64_t seed) : source(seed) {}
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Module1 state;
  FixedSeedRandom source;
  CountingRandom random{source};
  HeadlessScreen screen;
  Game game{state, random, screen};
};

}  // namespace orvanta
