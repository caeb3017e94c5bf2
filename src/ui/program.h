#pragma once
// The program around the main window: its application settings, and the run
// from start-up until the game, or the player closing the window, ends it.

#include <functional>

class QApplication;

namespace orvanta {
struct Module1;
class Random;
}  // namespace orvanta

namespace orvanta::ui {

class Form1;

// Names the application, sets its icon and desktop id, and maps the game's
// face; call it right after the QApplication is created.
void SetUpApplication(const char* desktopFileName);

// Creates the main window over the shared position, lets `prepare` look at it
// before it is shown (empty in the game itself), shows it centred on the
// screen and runs until the program ends. Returns the exit status.
int RunProgram(QApplication& app, Module1& state, Random& random,
               const std::function<void(Form1&)>& prepare = {});

}  // namespace orvanta::ui
