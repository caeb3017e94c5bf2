#pragma once
// Plays the real windows from start-up to the end window on the offscreen
// platform: the main window with its clock, message boxes answered through
// the modal seam, battle windows hurried by a key press, the end window
// closed by a click on its picture. The game state's promises are checked
// after every turn.

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "game.h"
#include "modal.h"
#include "module1.h"
#include "promise_checker.h"
#include "random.h"
#include "started_window.h"
#include "texts.h"

namespace orvanta::test {

// Cuts a battle's one-second pause after its last round short: the closing
// tick is delivered as soon as the pause has begun.
inline void CutClosingPauseShort(ui::FormSensou* battle) {
  auto* closer = new QTimer(battle);
  closer->setInterval(1);
  QObject::connect(closer, &QTimer::timeout, battle, [battle] {
    if (battle->Timer1->interval() >= 1000) battle->BattleRound();
  });
  closer->start();
}

// The main window, watched: every turn that begins and the end of the
// program are reported to the playthrough.
class WatchedForm1 : public ui::Form1 {
 public:
  WatchedForm1(std::function<void()> onTurn, std::function<void()> onEnd)
      : onTurn_(std::move(onTurn)), onEnd_(std::move(onEnd)) {}

  void SetTurnCaption(const std::u32string& text) override {
    Form1::SetTurnCaption(text);
    onTurn_();
  }
  void EndProgram() override {
    Form1::EndProgram();
    onEnd_();
  }

 private:
  std::function<void()> onTurn_;
  std::function<void()> onEnd_;
};

// One game through the windows. The player's move is chosen by `player`,
// called on each turn of the player once the window waits for a click.
class Playthrough {
 public:
  using Player = std::function<void(Playthrough&)>;

  explicit Playthrough(std::uint64_t seed) : random_(seed), moves_(seed) {
    form_ = std::make_unique<StartedWindow<WatchedForm1>>(
        state, random_, [this] { TurnBegan(); }, [this] { ++programEnds; });
    checker_ = std::make_unique<PromiseChecker>(state);
    form_->Timer1->setInterval(1);  // the computer's turns at full speed
    ui::ModalSeam::SetAnswerer([this](QDialog* window) { Answer(window); });
    form_->show();
    waiter_.setInterval(1);
    QObject::connect(&waiter_, &QTimer::timeout, [this] { MaybeMove(); });
  }
  ~Playthrough() { ui::ModalSeam::SetAnswerer({}); }

  ui::Form1& Form() { return *form_; }
  Game& TheGame() { return form_->TheGame(); }
  std::mt19937_64& Moves() { return moves_; }

  // Chooses the house whose castle is k by clicking it; `prepare`, when set,
  // may change the position while the choice's message box is open.
  void Start(int k, Player player, std::function<void(Module1&)> prepare = {}) {
    player_ = std::move(player);
    prepare_ = std::move(prepare);
    waiter_.start();
    QTest::mouseClick(form_->Command2[k], Qt::LeftButton);
  }

  // Whether the window now waits for a click of the player.
  bool PlayersTurn() {
    return state.GameStarted == 1 && !TheGame().TurnRunning() && !TheGame().Over() &&
           !form_->Timer1->isActive();
  }

  // Clicks one of the enabled command and castle buttons at random.
  void ClickRandomLegalButton() {
    std::vector<QPushButton*> enabled;
    for (QPushButton* button : form_->Command1) {
      if (button->isEnabled()) enabled.push_back(button);
    }
    for (QPushButton* button : form_->Command2) {
      if (button->isEnabled()) enabled.push_back(button);
    }
    QTest::mouseClick(enabled[moves_() % enabled.size()], Qt::LeftButton);
  }

  // Clicks a random point of the main window, wherever it falls: a disabled
  // button, a label, the map, a link picture, the panel or the bare margin.
  void ClickAnywhere() {
    const QPoint point(static_cast<int>(moves_() % form_->width()), static_cast<int>(moves_() % form_->height()));
    QWidget* under = form_->childAt(point);
    QWidget* target = under ? under : form_.get();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(form_.get(), point));
  }

  // Moves the pointer to a random point of the main window.
  void MoveAnywhere() {
    QTest::mouseMove(form_.get(), QPoint(static_cast<int>(moves_() % form_->width()),
                                         static_cast<int>(moves_() % form_->height())));
  }

  // Presses a random key on the main window.
  void PressRandomKey() {
    static constexpr Qt::Key kKeys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
                                        Qt::Key_A,     Qt::Key_Z,      Qt::Key_1,      Qt::Key_F1,
                                        Qt::Key_Left,  Qt::Key_Down,   Qt::Key_Delete, Qt::Key_Backspace};
    QTest::keyClick(form_.get(), kKeys[moves_() % std::size(kKeys)]);
  }

  Module1 state;
  std::vector<std::string> broken;  // promises broken, with the turn
  QStringList messages;             // message box texts, in order
  QString endText;                  // the end window's text
  int endPicture = -1;              // 0 victory, 1 defeat
  int turns = 0;
  int playerMoves = 0;
  int battles = 0;
  int programEnds = 0;

 private:
  void TurnBegan() {
    if (state.GameStarted == 0) return;  // the start-up's prompt is no turn
    ++turns;
    for (const std::string& message : checker_->Check(state)) {
      broken.push_back("turn " + std::to_string(turns) + ": " + message);
    }
  }

  void MaybeMove() {
    if (!PlayersTurn() || !player_) return;
    ++playerMoves;
    player_(*this);
  }

  void Answer(QDialog* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
      messages.append(box->text());
      if (prepare_ && box->text().startsWith(QStringLiteral("あなたは"))) {
        prepare_(state);
        *checker_ = PromiseChecker(state);
      }
      box->accept();
    } else if (auto* battle = qobject_cast<ui::FormSensou*>(window)) {
      ++battles;
      QTest::keyClick(battle, Qt::Key_Space);  // any key: rounds at full speed
      CutClosingPauseShort(battle);
    } else if (auto* end = qobject_cast<ui::FormEnd*>(window)) {
      endPicture = end->Image1[0]->isVisible() ? 0 : end->Image1[1]->isVisible() ? 1 : -1;
      endText = end->Label1->text();
      if (endPicture >= 0) QTest::mouseClick(end->Image1[endPicture], Qt::LeftButton);
    }
  }

  FixedSeedRandom random_;
  std::mt19937_64 moves_;
  std::unique_ptr<StartedWindow<WatchedForm1>> form_;
  std::unique_ptr<PromiseChecker> checker_;
  QTimer waiter_;
  Player player_;
  std::function<void(Module1&)> prepare_;
};

}  // namespace orvanta::test
