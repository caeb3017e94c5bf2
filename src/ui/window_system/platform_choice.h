#pragma once
// Which of Qt's window-system platforms the game runs on.
//
// Under a Wayland compositor a program cannot place its own windows, so the
// battle and end windows could not be centred over the main window there.
// Where the session also offers X11 through Xwayland, the game therefore
// asks Qt for X11 first and Wayland only as the fallback. A platform that
// the user named for Qt (QT_QPA_PLATFORM, or Qt's -platform option) is
// always kept.

#include <QByteArray>
#include <memory>

class QApplication;
class QProcessEnvironment;

namespace orvanta::ui {

// The platform list to hand to Qt for the given environment, or empty to
// leave Qt's own choice: "xcb;wayland" on a Wayland session (WAYLAND_DISPLAY
// set, or XDG_SESSION_TYPE "wayland") that has an X display (DISPLAY set),
// when QT_QPA_PLATFORM names no platform.
QByteArray PreferredPlatform(const QProcessEnvironment& environment);

// Whether the environment names a D-Bus session bus, or the user's bus
// socket exists in the runtime folder.
bool HasSessionBus(const QProcessEnvironment& environment);

// Creates the application on the preferred platform. The preference is given
// to Qt for the creation only: programs the game starts later (the desktop's
// opener and the browser it runs) get the platform setting as it was.
// Without a session bus, the game and the programs it starts are told there
// is none for the whole run, so that none is started for them (D-Bus's
// autolaunch), to outlive the game.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

}  // namespace orvanta::ui
