#pragma once
// Every modal window of the game (message boxes, the battle window, the end
// window) opens through here. A test may install an answerer that is called
// once the window is up inside its modal loop, to read it and close it.

#include <functional>

class QDialog;
class QString;
class QWidget;

namespace orvanta::ui {

class ModalSeam {
 public:
  using Answerer = std::function<void(QDialog* window)>;

  // Installs (or, with an empty function, removes) the test answerer.
  static void SetAnswerer(Answerer answerer);
  // Shows the window modally and returns when it is closed.
  static int Exec(QDialog* window);
};

// The game's message box: the text, an OK button only, the title "Orvanta".
// Returns when the player has closed it.
void ShowGameMessage(QWidget* parent, const QString& text);

}  // namespace orvanta::ui
