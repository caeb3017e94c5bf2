#pragma once
// Keyboard play on the main window.
//
// Tab and Shift+Tab move the focus through the castles from west to east,
// then the command buttons, then the two links; the arrow keys move it within
// the commands' two columns, or on the map to the nearest castle in that
// direction; Space or Enter presses the control that has the focus.
//
// The focus is always on a real control (or on the window while the computer
// plays), so a screen reader follows it, but its dotted frame is hidden until
// the player presses a key. That first key only shows the frame where the
// focus is and does nothing else: no control acts on Space or Enter while the
// player cannot see which one has the focus.
//
// When one of the player's provinces comes up, the focus waits on the command
// pressed last, by key or by mouse, if it is enabled, else on the first
// enabled command; after a castle or a command was pressed it goes there even
// from another control. While the computer plays it rests on the window.

#include <QObject>
#include <QPointer>
#include <memory>
#include <span>
#include <vector>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace orvanta::ui {

class FocusFrameStyle;

class KeyboardPlay : public QObject {
  Q_OBJECT
 public:
  // Sets up the focus order and keys of window's castle buttons (any order),
  // command buttons (in button order) and links; owned by window.
  KeyboardPlay(QWidget* window, std::span<QPushButton* const> castles,
               std::span<QPushButton* const> commands, std::span<QWidget* const> links);
  ~KeyboardPlay() override;

  // Whether the focus frame is shown (a key has been pressed).
  bool FocusShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Handles a key pressed on the window or one of its controls; true when the
  // key is used up here.
  bool KeyPressed(QWidget* receiver, const QKeyEvent& key);
  // Shows the focus frame from now on.
  void ShowFocus();
  // Moves the focus from one of the grids' buttons by an arrow key.
  void MoveByArrow(QPushButton* from, int key);
  // Puts the focus where the player can act, unless it is on an enabled
  // control and nothing was pressed since the last time.
  void PlaceFocus();
  void PlaceFocusSoon();
  bool IsControl(const QObject* object) const;

  QWidget* window_;
  std::vector<QPushButton*> castles_;  // west to east
  std::vector<QPushButton*> commands_;
  std::vector<QWidget*> order_;
  std::unique_ptr<FocusFrameStyle> commandStyle_;
  std::vector<QPointer<QPushButton>> styled_;  // the commands using commandStyle_
  QWidget* focus_ = nullptr;                   // where the focus was last seen or put
  QWidget* disabledWithFocus_ = nullptr;       // a control disabled while it had the focus
  QPushButton* lastCommand_ = nullptr;         // the command pressed last
  bool placing_ = false;  // a PlaceFocus is queued
  bool pressed_ = false;  // a castle or command was pressed since the last PlaceFocus
};

}  // namespace orvanta::ui
