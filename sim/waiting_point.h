#pragma once
// The moments at which a game waits for the user: the main window's own
// (outside any modal call) and those inside the modal calls of the screen.
// Clicks and clock ticks can come at every one of them.

namespace orvanta {

enum class WaitingPoint {
  BeforeStart,    // the game object exists, no game has been started
  ChoosingHouse,  // the prompt to choose a house
  ComputerTurn,   // a computer turn waits for the clock
  PlayersTurn,    // a turn of the player waits for a click
  Message,        // inside a message box
  BattleRound,    // inside the battle window, before a round
  BattleClosing,  // inside the battle window, the pause after the last round
  EndScreen,      // inside the end window
  AfterEnd,       // the program has been told to end
};
inline constexpr int kWaitingPointCount = 9;

// A short name for printing: "before the start", "in a message box", ...
const char* WaitingPointName(WaitingPoint point);

}  // namespace orvanta
