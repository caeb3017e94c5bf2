#pragma once
// A screen with no windows, for playing whole games at full speed. It keeps
// what a player could see of the buttons (which ones the rules last enabled,
// which castle is red, whether the computer's clock runs), closes every
// message box at once, fights battles to the end with no delay, and notes
// how the game ended.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game.h"
#include "module1.h"
#include "random.h"
#include "screen.h"

namespace orvanta {

class HeadlessScreen final : public Screen {
 public:
  void RefreshMap(const MapView&) override {}
  void RefreshStatus(const StatusView&) override {}
  void SetYearLabel(const std::u32string&) override {}
  void SetSeasonLabel(const std::u32string&) override {}
  void SetTurnCaption(const std::u32string&) override {}
  void SetOwnerLabel(int province, const std::u32string&) override;
  void SetTroopLabel(int province, const std::u32string&) override;

  void ShowLegalMoves(const LegalMoves& moves) override { shown_ = moves; }
  void ShowActingCastle(int province) override;
  void SetComputerClock(bool running) override { clockRunning_ = running; }

  void ShowMessage(const std::u32string& text) override;
  void FightBattle(Battle& battle) override;
  void ShowEndScreen(Outcome outcome, const std::u32string& resultText) override;
  void EndProgram() override { programEnded_ = true; }

  // The buttons as the main window would show them now.
  const LegalMoves& ShownMoves() const { return shown_; }
  int RedCastle() const { return redCastle_; }
  bool ClockRunning() const { return clockRunning_; }

  int MessageCount() const { return messages_; }
  int BattleCount() const { return battles_; }
  // The outcome shown by the end screen, if it has been shown.
  std::optional<Outcome> ShownOutcome() const { return outcome_; }
  bool ProgramEnded() const { return programEnded_; }

  // Broken promises seen from the screen's side (a battle strength out of
  // range, the end screen shown twice, a call after the end). Taken once.
  std::vector<std::string> TakeFindings();

 private:
  void Note(std::string finding);
  void CheckProvince(const char* what, int province);
  void CheckStrengths(const Battle& battle, const char* when, bool afterBattle);

  LegalMoves shown_;
  int redCastle_ = 0;
  bool clockRunning_ = false;
  int messages_ = 0;
  int battles_ = 0;
  std::optional<Outcome> outcome_;
  bool programEnded_ = false;
  std::vector<std::string> findings_;
};

// A whole game with no windows: the position, the game's random source from
// a fixed seed, the headless screen and the rules, started as the main window
// starts a game. The simulator, its tests and the benchmarks set up games so.
struct HeadlessGame {
  explicit HeadlessGame(std::uint64_t seed) : random(seed), game(state, random, screen) {
    game.StartNewGame();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Module1 state;
  FixedSeedRandom random;
  HeadlessScreen screen;
  Game game;
};

}  // namespace orvanta
