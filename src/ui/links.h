#pragma once
// The two links of the main window and a small clickable picture for them.

#include <QLabel>
#include <QString>
#include <QUrl>
#include <functional>

namespace orvanta::ui {

// The help page "ravohelp.htm" in the current working directory, as a local
// file address, so the desktop's handler can only ever open it as a file.
QUrl HelpPageUrl();
// The maker's home page, a setting of the build.
QUrl HomePageUrl();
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
// The message telling the player which file or address could not be opened.
QString LinkFailureText(const QUrl& url);

// A picture that reports a click (press and release over it), or Space or
// Enter while it holds the keyboard focus, which Tab gives it. Screen readers
// see it as a link that can be pressed.
class PictureLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PictureLabel(QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace orvanta::ui
