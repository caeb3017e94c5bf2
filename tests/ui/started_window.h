#pragma once
// The main window built as the game program builds it: the window, then the
// rules over the position, the random source and the window, then the
// window's start-up with the rules as the receiver of its clicks and ticks.

#include <utility>

#include "form1.h"
#include "game.h"

namespace orvanta::test {

// `Form` is the main window or a test's subclass of it; `args` go to its
// constructor. The rules live as long as the window and go before it.
template <typename Form = ui::Form1>
class StartedWindow : public Form {
 public:
  template <typename... Args>
  StartedWindow(Module1& state, Random& random, Args&&... args)
      : Form(std::forward<Args>(args)...), game_(state, random, *this) {
    this->Start(game_);
  }

  Game& TheGame() { return game_; }

 private:
  Game game_;
};

}  // namespace orvanta::test
