#pragma once
// The battle window: paces one battle of the rules round by round on its own
// timer, showing two bars and two counts that shrink, then closes itself.

#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

namespace orvanta {
class Battle;
}  // namespace orvanta

namespace orvanta::ui {

class RasterRect;
class OutlineRect;

class FormSensou : public QDialog {
  Q_OBJECT
 public:
  // A window for a battle the rules have set up, showing its names and its
  // two battle strengths. It is centred over owner, the main window, when it
  // opens.
  FormSensou(Battle& battle, QWidget* owner);
  ~FormSensou() override;

  // Runs the opening step, shows the window modally and returns once the
  // battle is over and the window has closed itself; with the main window
  // minimized, fights every round at once and never shows the window.
  void Fight();

  // The opening step: draws the forces, starts the round count, draws the
  // round limit and starts the timer, unless the main window is minimized,
  // when Fight fights the battle at once without showing the window.
  void OpeningStep();
  // One tick of Timer1: closes the window after the closing pause, else
  // fights a round and starts the closing pause when the battle stops.
  void BattleRound();
  // Redraws both bars and both counts from the current battle strengths.
  void DrawForces();

  const Battle& CurrentBattle() const { return battle_; }

  // Controls, named as in the window's layout.
  QLabel* Label1 = nullptr;  // attacker's daimyo name
  QLabel* Label2 = nullptr;  // defender's daimyo name
  QLabel* Label3 = nullptr;  // attacker's castle name
  QLabel* Label4 = nullptr;  // defender's castle name
  QLabel* Label5 = nullptr;  // attacker's count
  QLabel* Label6 = nullptr;  // defender's count
  RasterRect* Shape1 = nullptr;  // attacker's bar
  RasterRect* Shape2 = nullptr;  // defender's bar
  OutlineRect* Shape3 = nullptr;  // inner frame
  OutlineRect* Shape4 = nullptr;  // outer frame
  QTimer* Timer1 = nullptr;
  // With a screen reader listening, holds the first round while it says who
  // attacks whom, and the closing while it says the result.
  QTimer* Listening = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Has a screen reader speak the counts left and who holds the castle now.
  void SpeakResult();
  // The listener has heard the sentence out, or pressed a key: the battle
  // goes on to its first round, or the window closes.
  void ListeningOver();
  // Ends the closing: the window may close, and does.
  void CloseNow();
  // Sizes the four name labels to their texts.
  void FitNames();
  // Places the window over the middle of the main window (or the screen).
  void CentreOverOwner();

  Battle& battle_;
  QWidget* owner_;
  QLabel* resultLine_ = nullptr;  // the result, read out once the battle stops
  std::function<void()> afterListening_;  // what follows when Listening is over
  bool finished_ = false;    // the closing pause is over: the window may close
  bool outOfSight_ = false;  // the main window was off the screen at the opening
};

}  // namespace orvanta::ui
