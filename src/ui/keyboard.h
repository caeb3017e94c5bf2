#pragma once
// Keyboard play on the main window. Tab and Shift+Tab move the focus through
// the castles from west to east, then the command buttons, then the two
// links; Space or Enter presses the control that has the focus. Clicks give
// no focus, so the mouse works as before. When the control holding the focus
// is disabled (its turn is over), or a castle has been pressed, the focus goes
// to the first enabled command, or else the first enabled castle, or rests on
// the window while the computer plays.

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <span>
#include <vector>

class QWidget;

namespace orvanta::ui {

class FocusFrameStyle;

class KeyboardPlay : public QObject {
  Q_OBJECT
 public:
  // Sets up the focus order and keys of window's castle buttons (any order),
  // command buttons and links; owned by window.
  KeyboardPlay(QWidget* window, std::span<QPushButton* const> castles,
               std::span<QPushButton* const> commands, std::span<QWidget* const> links);
  ~KeyboardPlay() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Puts the focus where the player can act, unless it is on an enabled control.
  void PlaceFocus();
  void PlaceFocusSoon();
  bool IsControl(const QObject* object) const;

  QWidget* window_;
  std::vector<QPushButton*> castles_;   // west to east
  std::vector<QPushButton*> commands_;
  std::vector<QWidget*> order_;
  std::unique_ptr<FocusFrameStyle> commandStyle_;
  std::vector<QPointer<QPushButton>> styled_;  // the commands using commandStyle_
  QWidget* focus_ = nullptr;                   // where the focus was last seen or put
  QWidget* disabledWithFocus_ = nullptr;       // a control disabled while it had the focus
  bool placing_ = false;      // a PlaceFocus is queued
  bool castlePressed_ = false;  // a castle was pressed since the last PlaceFocus
};

}  // namespace orvanta::ui
