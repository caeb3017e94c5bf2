#pragma once
// Plays one complete game headless: the computer on every house but the
// player's, and a simulated player who clicks only among the buttons the
// rules allow; in a hostile game, clicks and ticks the rules must refuse
// besides, at every waiting point. Every promise of the game state is
// checked after every turn, and every refused call to have changed nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "hostile.h"
#include "players.h"

namespace orvanta {

struct Module1;

enum class GameEnd { Victory, Defeat, Unfinished, BrokenPromise };

// The player's clicks during play, by kind.
struct PlayerMoves {
  long long paidActions = 0;  // command buttons 0..5
  long long inspections = 0;  // command button 6
  long long passes = 0;       // command button 7
  long long transfers = 0;    // a castle of his own house
  long long attacks = 0;      // a castle of another house
};

struct GameResult {
  std::uint64_t seed = 0;
  int house = 0;              // the player's house, 1..14
  GameEnd end = GameEnd::Unfinished;
  long long turns = 0;        // turns played after the choice of the house
  int year = 0;               // Year and Season when the game stopped
  int season = 0;
  int leader = 0;             // the house holding the most provinces then, 0 on a tie
  long long messages = 0;     // message boxes closed
  long long battles = 0;
  std::uint64_t checksum = 0; // PositionChecksum of the position when the game stopped
  std::u32string endText;     // the end screen's text, empty if it was not shown
  PlayerMoves playerMoves;
  HostileCounts hostile;      // all 0 unless the game was hostile
  // On GameEnd::BrokenPromise: the turn after which they were found, and what.
  long long brokenAtTurn = 0;
  std::vector<std::string> brokenPromises;
};

// The seed of game `index` in a run started with `runSeed`: every game can
// be replayed alone from these two numbers.
std::uint64_t GameSeed(std::uint64_t runSeed, std::uint64_t index);

struct GameSettings {
  long long maxTurns = 1000000;
  PlayerKind player = PlayerKind::Random;
  int house = 0;         // 1..14; 0 for a castle chosen at random
  bool hostile = false;  // hostile input at every waiting point
};

// Plays a game from the opening position with one random source seeded with
// `seed` (the rules' draws, the battles and the player's clicks all come from
// it; a hostile game's noise from a generator of its own, seeded from it as
// well), until the game ends, a promise breaks, or `settings.maxTurns` turns
// have been played without an end (GameEnd::Unfinished).
GameResult PlayGame(std::uint64_t seed, const GameSettings& settings);

// A 64-bit FNV-1a hash of every table and single value of a position, in
// declaration order: two positions that differ anywhere almost surely differ
// in it. Stored results of whole games are compared through it.
std::uint64_t PositionChecksum(const Module1& state);

// Length of a game in years as the end text counts them: the year in which it
// stopped less 1582 (a game lost in its first year has length 0).
int LengthInYears(const GameResult& result);

}  // namespace orvanta
