#pragma once
// What the rules tell the windows. The main window implements it; tests and
// the simulator fake it. It only ever tells: every text to show is formed by
// the rules and handed over. Every call runs on the one UI thread, and the
// modal ones (message, battle, end screen) return only when closed.

#include <array>
#include <string>

#include "command.h"
#include "module1.h"

namespace orvanta {

class Battle;
enum class Outcome { Defeat, Victory };

// What the map shows: under each castle the short name of the holding head
// and the troops, and the year and season in the corner.
struct MapView {
  std::array<std::u32string, kTableSize> owner;   // by province 1..14
  std::array<std::u32string, kTableSize> troops;  // by province 1..14
  std::u32string year;
  std::u32string season;
};

// What the status panel shows of one province.
struct StatusView {
  std::u32string castle;
  std::u32string head;  // full name of the acting head
  // The values in this order: 石高, 町, 米, 金, 兵, 訓練, 鉄砲.
  std::array<std::u32string, 7> values;
};

// The buttons the player may click now: castles by province 1..14 (element
// 0 unused) and the commands by button index.
struct LegalMoves {
  std::array<bool, kTableSize> castles{};
  std::array<bool, kCommandCount> commands{};
  bool operator==(const LegalMoves&) const = default;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // Redraws every owner and troop label, the year and the season.
  virtual void RefreshMap(const MapView& map) = 0;
  // Shows one province and its acting head in the status panel.
  virtual void RefreshStatus(const StatusView& status) = 0;

  // Shows the year in the map's corner.
  virtual void SetYearLabel(const std::u32string& text) = 0;
  // Shows the season beside the year.
  virtual void SetSeasonLabel(const std::u32string& text) = 0;
  // Shows the line under the year: the prompt to choose a house, then whose
  // turn it is.
  virtual void SetTurnCaption(const std::u32string& text) = 0;
  // Shows the short name of the head holding province 1..14 under its castle.
  virtual void SetOwnerLabel(int province, const std::u32string& text) = 0;
  // Shows the troops of province 1..14 under its castle.
  virtual void SetTroopLabel(int province, const std::u32string& text) = 0;

  // Tells a listener that one of the player's provinces has come up: `text`
  // is what is to be heard as the turn starts, with no key pressed (the year
  // and season when they changed since the player's last turn, then the turn
  // caption). Called once the turn's legal moves are shown.
  virtual void AnnounceTurn(const std::u32string& text) = 0;

  // Enables exactly the castle and command buttons of `moves`.
  virtual void ShowLegalMoves(const LegalMoves& moves) = 0;
  // Colours the castle of the acting province red and every other castle in
  // the button face colour (0: none red).
  virtual void ShowActingCastle(int province) = 0;
  // Starts or stops the 100 ms clock that plays the computer's turns.
  virtual void SetComputerClock(bool running) = 0;

  // A modal box with one text and an OK button; returns when it is closed.
  virtual void ShowMessage(const std::u32string& text) = 0;
  // Opens the battle window modally over `battle` and paces its rounds;
  // returns when the battle is over.
  virtual void FightBattle(Battle& battle) = 0;
  // Shows the end window modally with the result text; returns when closed.
  virtual void ShowEndScreen(Outcome outcome, const std::u32string& resultText) = 0;
  // Ends the program; no further turn is played.
  virtual void EndProgram() = 0;
};

}  // namespace orvanta
