// Defeat and victory: the message, the end window, then the end of the program.

#include "game.h"
#include "module1.h"
#include "screen.h"
#include "texts.h"

namespace orvanta {
namespace {
constexpr char32_t kLineBreak[] = U"\r\n";
}

void Game::ShowDefeat() {
  const Module1& s = state_;
  const std::u32string year = DecimalText(s.Year);
  const std::u32string& name = s.DaimyoName[s.PlayerDaimyo];
  RefreshMap();
  EndGame(Outcome::Defeat, year + name + U"は滅亡した",
          year + kLineBreak + name + U"は滅亡した");
}

void Game::ShowVictory() {
  const Module1& s = state_;
  const std::u32string year = DecimalText(s.Year);
  const std::u32string& name = s.DaimyoName[s.PlayerDaimyo];
  RefreshStatus();
  RefreshMap();
  EndGame(Outcome::Victory, year + name + U"は天下人となりました。おめでとうございます",
          year + kLineBreak + name + U"は天下人となりました" + kLineBreak + U"おめでとうございます");
}

void Game::EndGame(Outcome outcome, const std::u32string& message,
                   const std::u32string& resultText) {
  // The game is over: no tick or click plays another turn from here on.
  over_ = true;
  computerTurnPending_ = false;
  screen_.SetComputerClock(false);
  screen_.ShowMessage(message);
  screen_.ShowEndScreen(outcome, resultText);
  screen_.EndProgram();
}

}  // namespace orvanta
