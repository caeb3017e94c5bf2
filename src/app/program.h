#pragma once
// The program around the main window: its application settings, and the run
// from start-up until the game, or the player closing the window, ends it.

class QApplication;

namespace orvanta::ui {

class Form1;

// Names the application, sets its icon and desktop id, and makes the game's
// face the application's font; call it right after the QApplication is
// created.
void SetUpApplication(const char* desktopFileName);

// Shows the started main window centred on the screen and runs until the
// program ends: the end of the game ends it at once with success, and so
// does closing the window. Returns the exit status.
int RunProgram(QApplication& app, Form1& form);

}  // namespace orvanta::ui
