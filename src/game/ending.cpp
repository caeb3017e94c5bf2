// Defeat and victory: the message, the end window, then the end of the program.

#include <string_view>

#include "game.h"
#include "module1.h"
#include "screen.h"
#include "texts.h"

namespace orvanta {
namespace {
constexpr char32_t kLineBreak[] = U"\r\n";
}

// Joins the end window's lines into one spoken line: the first break, after the year, becomes "年、"
// and every later one "。". For example "1590\r\nXは天下人となりました\r\nおめでとうございます" becomes
// "1590年、Xは天下人となりました。おめでとうございます".
std::u32string SpokenResultText(const std::u32string& resultText) {
  std::u32string spoken;
  const std::u32string_view breakText(kLineBreak);
  std::size_t from = 0;
  for (int line = 0;; ++line) {
    const std::size_t at = resultText.find(breakText, from);
    // When no break is left, at is npos and substr takes the rest of the text.
    spoken += resultText.substr(from, at - from);
    if (at == std::u32string::npos) return spoken;
    spoken += line == 0 ? U"年、" : U"。";
    from = at + breakText.size();
  }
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
  // Unlike defeat, victory also refreshes the status before the map.
  RefreshStatus();
  RefreshMap();
  EndGame(Outcome::Victory, year + name + U"は天下人となりました。おめでとうございます",
          year + kLineBreak + name + U"は天下人となりました" + kLineBreak + U"おめでとうございます");
}

void Game::EndGame(Outcome outcome, const std::u32string& message,
                   const std::u32string& resultText) {
  // The game is over: no tick or click plays another turn from here on.
  over_ = true;
  // A turn queued for the computer is dropped and the clock stopped before anything is shown, so
  // no tick plays on while the end screen is up.
  computerTurnPending_ = false;
  screen_.SetComputerClock(false);
  screen_.ShowMessage(message);
  screen_.ShowEndScreen(outcome, resultText);
  screen_.EndProgram();
}

}  // namespace orvanta
