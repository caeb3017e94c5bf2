#pragma once
// The two links of the main window and a small clickable picture for them.

#include <QLabel>
#include <QString>
#include <QUrl>

namespace orvanta::ui {

// The help page "ravohelp.htm" in the current working directory, as a local
// file address, so the desktop's handler can only ever open it as a file.
QUrl HelpPageUrl();
// The maker's home page, a setting of the build.
QUrl HomePageUrl();
// Hands the address to the desktop's default handler and returns at once;
// false when no handler could be started.
bool OpenWithDesktop(const QUrl& url);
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
