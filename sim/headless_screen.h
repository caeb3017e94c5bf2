#pragma once
// A screen with no windows, for playing whole games at full speed. It keeps
// what a player could see of the buttons (which ones the rules last enabled,
// which castle is red, whether the computer's clock runs), closes every
// message box at once, fights battles to the end with no delay, and notes
// how the game ended. It counts every call it receives, and it can hand each
// waiting point inside its modal calls to a hook (the hostile driver's).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen.h"
#include "waiting_point.h"

namespace orvanta {

class HeadlessScreen final : public Screen {
 public:
  void RefreshMap(const MapView&) override { ++calls_; }
  void RefreshStatus(const StatusView&) override { ++calls_; }
  void SetYearLabel(const std::u32string&) override { ++calls_; }
  void SetSeasonLabel(const std::u32string&) override { ++calls_; }
  void SetTurnCaption(const std::u32string&) override { ++calls_; }
  void AnnounceTurn(const std::u32string&) override { ++calls_; }
  void SetOwnerLabel(int province, const std::u32string&) override;
  void SetTroopLabel(int province, const std::u32string&) override;

  void ShowLegalMoves(const LegalMoves& moves) override;
  void ShowActingCastle(int province) override;
  void SetComputerClock(bool running) override;

  // The modal calls: each waiting point inside them goes to the hook, if set.
  // A battle is fought round by round: a waiting point before every round
  // and one for the pause after the last.
  void ShowMessage(const std::u32string& text) override;
  void FightBattle(Battle& battle) override;
  void ShowEndScreen(Outcome outcome, const std::u32string& resultText) override;
  void EndProgram() override;

  // Runs `hook` at every waiting point inside a modal call from now on.
  void SetModalHook(std::function<void(WaitingPoint)> hook) { modalHook_ = std::move(hook); }
  // How many calls the rules have made to this screen.
  long long CallCount() const { return calls_; }

  // The buttons as the main window would show them now.
  const LegalMoves& ShownMoves() const { return shown_; }
  int RedCastle() const { return redCastle_; }
  bool ClockRunning() const { return clockRunning_; }

  int MessageCount() const { return messages_; }
  int BattleCount() const { return battles_; }
  // The outcome shown by the end screen, if it has been shown.
  std::optional<Outcome> ShownOutcome() const { return outcome_; }
  // The end screen's text, empty until it has been shown.
  const std::u32string& ShownEndText() const { return endText_; }
  bool ProgramEnded() const { return programEnded_; }

  // Broken promises seen from the screen's side (a battle strength out of
  // range, the end screen shown twice, a call after the end). Taken once.
  std::vector<std::string> TakeFindings();

 private:
  void Note(std::string finding);
  void CheckProvince(const char* what, int province);
  void CheckStrengths(const Battle& battle, const char* when, bool afterBattle);
  void Wait(WaitingPoint point);

  LegalMoves shown_;
  int redCastle_ = 0;
  bool clockRunning_ = false;
  int messages_ = 0;
  int battles_ = 0;
  std::optional<Outcome> outcome_;
  std::u32string endText_;
  bool programEnded_ = false;
  std::vector<std::string> findings_;
  long long calls_ = 0;
  std::function<void(WaitingPoint)> modalHook_;
};

}  // namespace orvanta
