#pragma once
// Handing a file or a web address to the desktop's own opener.

#include <QString>
#include <QUrl>
#include <functional>

class QObject;

namespace orvanta::ui {

// Hands the address to the desktop's default handler and returns at once,
// never waiting for it. `failed` is called, on the UI thread, when no handler
// could be started (at once) or when the desktop's opener exits with an
// error (later, whenever it ends). On X11 and Wayland desktops the opener is
// xdg-open, run with the address as its one argument, never through a shell;
// elsewhere Qt's desktop services open it, which only report whether a
// handler could be started. `context` ends the wait for the opener's result
// when it is destroyed (the opener itself runs on).
void OpenWithDesktop(const QUrl& url, QObject* context, std::function<void()> failed);
// How many openers started by OpenWithDesktop have not ended yet.
int RunningOpeners();

// For tests: runs `program` as the desktop's opener, on every platform,
// instead of xdg-open (an empty name goes back to the desktop's own).
void SetOpenerProgram(const QString& program);

}  // namespace orvanta::ui
