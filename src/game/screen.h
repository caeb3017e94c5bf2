#pragma once
// What the rules need from the windows. The main window implements it; tests
// and the simulator fake it. Every call runs on the one UI thread, and the
// modal ones (message, battle, end screen) return only when closed.

#include <string>

namespace orvanta {

enum class CastleColour { ButtonFace, Red };
enum class Outcome { Defeat, Victory };

// The four names the battle window shows.
struct BattleNames {
  std::u32string attackerName;
  std::u32string defenderName;
  std::u32string attackerCastle;
  std::u32string defenderCastle;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // Castle name of province p (1..14): the caption of its castle button.
  virtual std::u32string CastleName(int province) const = 0;

  // Redraws every owner and troop label, the year and the season.
  virtual void RefreshMap() = 0;
  // Shows CurrentProvince and the head of ActingDaimyo in the status panel.
  virtual void RefreshStatus() = 0;

  virtual void SetYearLabel(const std::u32string& text) = 0;    // Label7
  virtual void SetSeasonLabel(const std::u32string& text) = 0;  // Label8
  virtual void SetTurnCaption(const std::u32string& text) = 0;  // Label1
  virtual void SetOwnerLabel(int province, const std::u32string& text) = 0;  // Label6(p - 1)
  virtual void SetTroopLabel(int province, const std::u32string& text) = 0;  // Label4(p - 1)

  virtual void SetCastleEnabled(int province, bool enabled) = 0;
  virtual void SetCastleColour(int province, CastleColour colour) = 0;
  virtual void SetCommandEnabled(int command, bool enabled) = 0;  // Command1(0..7)
  // Starts or stops the 100 ms clock that plays the computer's turns.
  virtual void SetComputerClock(bool running) = 0;

  // A modal box with one text and an OK button; returns when it is closed.
  virtual void ShowMessage(const std::u32string& text) = 0;
  // Opens the battle window modally for the prepared battle strengths of
  // CurrentProvince and TargetProvince; returns when the battle is over.
  virtual void FightBattle(const BattleNames& names) = 0;
  // Shows the end window modally with the result text; returns when closed.
  virtual void ShowEndScreen(Outcome outcome, const std::u32string& resultText) = 0;
  // Ends the program; no further turn is played.
  virtual void EndProgram() = 0;
};

}  // namespace orvanta
