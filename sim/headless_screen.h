#pragma once
// A screen with no windows, for playing whole games at full speed. It keeps
// what a player could see and click (which castle and command buttons are
// enabled, whether the computer's clock runs), closes every message box at
// once, fights battles with the same round rule as the battle window but with
// no delay, and notes how the game ended.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "module1.h"
#include "screen.h"

namespace orvanta {

class Random;

class HeadlessScreen final : public Screen {
 public:
  // Battles are fought on `state` with draws from `random`, the game's own.
  HeadlessScreen(Module1& state, Random& random);

  std::u32string CastleName(int province) const override;

  void RefreshMap() override {}
  void RefreshStatus() override {}
  void SetYearLabel(const std::u32string&) override {}
  void SetSeasonLabel(const std::u32string&) override {}
  void SetTurnCaption(const std::u32string&) override {}
  void SetOwnerLabel(int, const std::u32string&) override {}
  void SetTroopLabel(int, const std::u32string&) override {}

  void SetCastleEnabled(int province, bool enabled) override;
  void SetCastleColour(int province, CastleColour colour) override;
  void SetCommandEnabled(int command, bool enabled) override;
  void SetComputerClock(bool running) override { clockRunning_ = running; }

  void ShowMessage(const std::u32string& text) override;
  void FightBattle(const BattleNames& names) override;
  void ShowEndScreen(Outcome outcome, const std::u32string& resultText) override;
  void EndProgram() override { programEnded_ = true; }

  // What a player could click now, as the main window would allow it.
  bool CastleEnabled(int province) const { return castleEnabled_[province]; }
  bool CommandEnabled(int command) const { return commandEnabled_[command]; }
  bool CastleRed(int province) const { return castleRed_[province]; }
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
  void CheckStrengths(const char* when, bool afterBattle);

  Module1& state_;
  Random& random_;
  // Indexed by province 1..14 (castles) and by command 0..7; the main window
  // starts with every castle enabled for the choice of the house.
  std::array<bool, kTableSize> castleEnabled_;
  std::array<bool, kTableSize> castleRed_{};
  std::array<bool, 8> commandEnabled_{};
  bool clockRunning_ = false;
  int messages_ = 0;
  int battles_ = 0;
  std::optional<Outcome> outcome_;
  bool programEnded_ = false;
  std::vector<std::string> findings_;
};

}  // namespace orvanta
