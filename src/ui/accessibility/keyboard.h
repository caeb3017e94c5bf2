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
// When one of the player's provinces comes up, the focus goes to the command
// pressed last, by key or by mouse, if it is enabled, else to the first
// enabled command, wherever the player left it while the computer played;
// after a castle or a command was pressed it goes there even from another
// control. While the computer plays it rests on the window.
//
// A screen reader speaks what the focus lands on: its name, role and
// description. The turn's announcement is the description of the command the
// focus lands on as the turn starts, and S reads the status panel the same
// way on the control that has the focus. Such a description is taken back as
// soon as the focus leaves, so it is heard once.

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
  // `statusPanel` is read aloud by the S key.
  KeyboardPlay(QWidget* window, std::span<QPushButton* const> castles,
               std::span<QPushButton* const> commands, std::span<QWidget* const> links,
               QWidget* statusPanel);
  ~KeyboardPlay() override;

  // Whether the focus frame is shown (a key has been pressed).
  bool FocusShown() const;

  // One of the player's provinces has come up: the focus goes to the
  // commands, and `announcement` is heard as it lands there.
  void PlayersTurnStarted(const QString& announcement);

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
  // Moves the focus to target with `text` as its description, so that a
  // screen reader speaks it; a target that has the focus already gets it
  // anew after a short pause on the window.
  void SpeakOnArrival(QWidget* target, const QString& text);
  // Gives the control that spoke an announcement its own description back.
  void RestoreDescription();
  // The status panel as a screen reader reads it, in one line.
  QString StatusReading() const;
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
  QWidget* statusPanel_ = nullptr;
  QPointer<QWidget> speaking_;   // holds an announcement as its description
  QString ownDescription_;       // speaking_'s description before it
  QString announcement_;         // what speaking_ was given to say
  QString turnAnnouncement_;     // to be heard when the focus lands on the turn
  bool placing_ = false;  // a PlaceFocus is queued
  bool pressed_ = false;  // a castle or command was pressed since the last PlaceFocus
  bool turnStarts_ = false;  // a player's turn has started since the last PlaceFocus
};

}  // namespace orvanta::ui
