// Turns through the real main window: the choice of the house, the hand-over
// of turns, the player's buttons, the computer's clock, and the guard that
// keeps a tick of the clock from starting a turn inside an open message box.

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "form1.h"
#include "form_sensou.h"
#include "game.h"
#include "module1.h"
#include "picture_label.h"
#include "random.h"
#include "started_window.h"
#include "ui_test_support.h"

using namespace orvanta;
using orvanta::ui::Form1;

class Form1TurnsTest : public QObject {
  Q_OBJECT

 private:
  Module1 state_;
  ScriptedRandom random_;
  std::unique_ptr<test::StartedWindow<>> form_;

  bool IsRed(int province) const {
    return form_->Command2[province - 1]->palette().color(QPalette::Button) == QColor(255, 0, 0);
  }

 private slots:
  void init() {
    state_ = Module1{};
    random_ = ScriptedRandom{};
    form_ = std::make_unique<test::StartedWindow<>>(state_, random_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void choosingAHouseHandsTheFirstTurnToTheComputer() {
    test::ModalAnswerer answerer;
    random_.Add({0.0});  // the first pick: 京, house 1
    QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    QCOMPARE(answerer.messages, QStringList{QStringLiteral("あなたは徳川家康となって天下をめざして下さい")});
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Orvanta")});
    QCOMPARE(state_.PlayerDaimyo, 3);
    QCOMPARE(state_.GameStarted, 1);
    QCOMPARE(form_->Label1->text(), QStringLiteral("京 明智光秀の戦略"));
    QVERIFY(form_->Timer1->isActive());
    for (QPushButton* command : form_->Command1) QVERIFY(!command->isEnabled());
    for (int p = 1; p <= 14; ++p) {
      QVERIFY(!form_->Command2[p - 1]->isEnabled());
      QCOMPARE(IsRed(p), p == 1);
    }
    QCOMPARE(form_->Label11->text(), QStringLiteral("----"));  // not refreshed on a computer turn
    // As drawn: the disabled acting castle keeps a solid red face, the others
    // the button face colour.
    const QImage drawn = form_->grab().toImage();
    const QPoint inside(4, 16);  // inside the border, left of the caption
    QCOMPARE(drawn.pixelColor(form_->Command2[0]->geometry().topLeft() + inside), QColor(255, 0, 0));
    QCOMPARE(drawn.pixelColor(form_->Command2[1]->geometry().topLeft() + inside),
             QApplication::palette().color(QPalette::Button));
    form_->Timer1->stop();
  }

  void thePlayersTurnOffersWhatTheRulesAllow() {
    test::ModalAnswerer answerer;
    random_.Add({0.15});  // Int(0.15 * 14 + 1) = 3: 浜松, the player's own
    QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(form_->Label1->text(), QStringLiteral("浜松 徳川家康の戦略"));
    QCOMPARE(form_->Label11->text(), QStringLiteral("浜松"));
    QCOMPARE(form_->Label12->text(), QStringLiteral("徳川家康"));
    QCOMPARE(form_->Label9[2]->text(), QStringLiteral("50"));  // rice
    for (QPushButton* command : form_->Command1) QVERIFY(command->isEnabled());
    for (int p = 1; p <= 14; ++p) {
      // 岐阜 and 小田原 are the neighbours; 浜松 itself is red and disabled.
      QCOMPARE(form_->Command2[p - 1]->isEnabled(), p == 2 || p == 5);
      QCOMPARE(IsRed(p), p == 3);
    }
  }

  void aCommandButtonActsThenHandsTheTurnOn() {
    test::ModalAnswerer answerer;
    random_.Add({0.15, 0.5, 0.0});  // pick 浜松; cultivate draw; next pick 京
    QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    QTest::mouseClick(form_->Command1[0], Qt::LeftButton);
    QCOMPARE(state_.Kokudaka[3], 30 + 6);  // Int(0.5 * 9 + 2)
    QCOMPARE(state_.Gold[3], 29);
    QCOMPARE(form_->Label9[0]->text(), QStringLiteral("36"));
    QCOMPARE(form_->Label9[3]->text(), QStringLiteral("29"));
    QCOMPARE(state_.CurrentProvince, 1);
    QVERIFY(form_->Timer1->isActive());
    form_->Timer1->stop();
    QCOMPARE(random_.Remaining(), 0u);
  }

  // The player's attack, from the click to the battle window and back: the
  // window shows each side on its own rows and runs at the normal pace; a
  // click that reaches a button while the attack runs starts nothing.
  void aPlayersAttackOpensTheBattleWindowForBothSides() {
    random_.Add({0.15});  // pick 浜松, the player's
    {
      test::ModalAnswerer choice;
      QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    }
    QVERIFY(form_->Command2[1]->isEnabled());  // 岐阜, foreign
    random_.Add({0.0});                         // round limit 15: sixteen rounds
    for (int round = 0; round < 16; ++round) random_.Add({0.0, 0.0});  // no blow lands
    random_.Add({0.15});                        // next pick: on from 浜松 to 北ノ庄

    QStringList rows;
    int pace = 0;
    bool paced = false;
    std::size_t drawsBeforeStrayClick = 0, drawsAfterStrayClick = 0;
    test::ModalAnswerer answerer([&](QDialog* window) {
      auto* battle = qobject_cast<ui::FormSensou*>(window);
      QVERIFY(battle);
      for (QLabel* label : {battle->Label3, battle->Label1, battle->Label4, battle->Label2,
                            battle->Label5, battle->Label6}) {
        rows << QStringLiteral("%1 %2").arg(label->y()).arg(label->text());
      }
      pace = battle->Timer1->interval();
      paced = battle->Timer1->isActive();
      drawsBeforeStrayClick = random_.Used();
      form_->Command1[7]->click();  // pass, still enabled behind the battle
      form_->Command1[0]->click();
      drawsAfterStrayClick = random_.Used();
      QTest::keyClick(battle, Qt::Key_Space);  // the rest at full speed
    });
    QTest::mouseClick(form_->Command2[1], Qt::LeftButton);

    QCOMPARE(answerer.messages, QStringList{QStringLiteral("徳川家康 が 岐阜 に攻め込みました")});
    QCOMPARE(rows, (QStringList{"16 浜松", "32 徳川家康", "104 岐阜", "120 織田信孝", "64 3000",
                                "152 2500"}));
    QCOMPARE(pace, 50);
    QVERIFY(paced);
    QCOMPARE(drawsAfterStrayClick, drawsBeforeStrayClick);
    QCOMPARE(random_.Remaining(), 0u);
    QCOMPARE(state_.Rice[3], 20);      // 50 less 30 for the provisions
    QCOMPARE(state_.Soldiers[3], 30);  // nobody fell
    QCOMPARE(state_.Soldiers[2], 25);
    QCOMPARE(state_.Kokudaka[3], 30);  // the stray cultivation did not happen
    QCOMPARE(state_.CurrentProvince, 4);
    form_->Timer1->stop();
  }

  void theComputerPlaysOnTheClockUntilThePlayersTurn() {
    test::ModalAnswerer answerer;
    // Pick 京; its turn (choice, soldiers test, hire: 10 soldiers is too few
    // for house 1); then pick 浜松, the player's.
    random_.Add({0.0, 0.0, 0.99, 0.0, 0.15});
    QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    QVERIFY(form_->Timer1->isActive());
    QTRY_VERIFY(!form_->Timer1->isActive());
    QCOMPARE(state_.Soldiers[1], 12);
    QCOMPARE(state_.Gold[1], 9);
    QCOMPARE(state_.CurrentProvince, 3);
    QCOMPARE(form_->Label4[0]->text(), QStringLiteral("12"));  // the map redrawn at the hand-over
    QCOMPARE(random_.Remaining(), 0u);
  }

  void noTurnStartsWhileASuccessionMessageIsOpen() {
    // Houses 1 (the player) and 2 hold everything; only 岐阜 has not acted
    // this winter, so its turn ends the season and spring opens, in which the
    // player's head of 75 turns 76 and dies. It is the player's turn at 京,
    // and he passes.
    state_.GameStarted = 1;
    state_.PlayerDaimyo = 1;
    state_.CurrentProvince = 1;
    state_.ActingDaimyo = 1;
    for (int p = 1; p <= 14; ++p) {
      state_.Owner[p] = p == 1 ? 1 : 2;
      state_.Acted[p] = p == 2 ? 0 : 1;
    }
    state_.Season = 2;
    state_.Age[1] = 75;
    state_.Gold[2] = 0;  // 岐阜 can only inspect its domain: no draw of its own
    random_.Add({0.0,                 // pick: from 京 on to 岐阜
                 0.0, 0.99,           // 岐阜: choice, soldiers test
                 0.99, 0.99,          // house 1 ageing: r1, r2 (the second test kills)
                 0.05, 0.0, 0.0,      // heir: 忠; age; ability
                 0.99, 0.99,          // house 2 ageing
                 0.0});               // pick: 京, the player's
    form_->TheGame().CommandClicked(Command::Pass);
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(state_.CurrentProvince, 2);

    // Hold the box open for three intervals of the computer's clock, counted
    // by a clock of the test's own.
    bool clockRanWhileOpen = true;
    std::size_t drawsWhenOpened = 0, drawsWhenClosed = 0;
    QStringList texts;
    QTimer hold;
    hold.setInterval(100);
    ui::ModalSeam::SetAnswerer([&](QDialog* window) {
      auto* box = qobject_cast<QMessageBox*>(window);
      QVERIFY(box);
      texts.append(box->text());
      drawsWhenOpened = random_.Used();
      int held = 0;
      QObject::connect(&hold, &QTimer::timeout, box, [&, box, held]() mutable {
        clockRanWhileOpen = clockRanWhileOpen && form_->Timer1->isActive();
        if (++held == 3) {
          drawsWhenClosed = random_.Used();
          box->accept();
        }
      });
      hold.start();
    });
    QTRY_VERIFY(!form_->Timer1->isActive());
    ui::ModalSeam::SetAnswerer({});

    QCOMPARE(texts, QStringList{QStringLiteral("明智光秀没 明智光忠が跡を継ぎます")});
    QVERIFY(clockRanWhileOpen);
    QCOMPARE(drawsWhenOpened, 6u);  // up to the heir's character
    QCOMPARE(drawsWhenClosed, 6u);  // nothing else was played meanwhile
    QCOMPARE(random_.Remaining(), 0u);
    QCOMPARE(state_.Year, 1583);
    QCOMPARE(state_.CurrentProvince, 1);
    QCOMPARE(state_.DaimyoName[1], std::u32string(U"明智光忠"));
    QCOMPARE(form_->Label7->text(), QStringLiteral("1583"));
    QCOMPARE(form_->Label8->text(), QStringLiteral("春"));
  }

  void ticksInsideAnOpenBoxStartNoTurn() {
    // The computer is to play 京 when the player clicks the help link, which
    // cannot be opened here: the box comes up while the clock runs, and its
    // ticks really fire inside the box's modal loop.
    test::ModalAnswerer choice;
    random_.Add({0.0});  // the first pick after the choice: 京, the computer's
    QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    QVERIFY(form_->Timer1->isActive());
    QVERIFY(form_->TheGame().ComputerTurnPending());

    int ticksWhileOpen = 0;
    std::size_t drawsWhenClosed = 99;
    ui::ModalSeam::SetAnswerer([&](QDialog* box) {
      QObject::connect(form_->Timer1, &QTimer::timeout, box, [&, box] {
        if (++ticksWhileOpen == 3) {
          drawsWhenClosed = random_.Used();
          box->accept();
        }
      });
    });
    QTest::mouseClick(form_->Image1[0], Qt::LeftButton, {}, QPoint(5, 5));
    ui::ModalSeam::SetAnswerer({});
    QCOMPARE(ticksWhileOpen, 3);
    QCOMPARE(drawsWhenClosed, 1u);  // only the pick before the click
    QCOMPARE(state_.Soldiers[1], 10);
    QVERIFY(form_->TheGame().ComputerTurnPending());

    // Closed: the next tick plays 京's turn (hire, as it has too few soldiers),
    // then 浜松, the player's, comes up.
    random_.Add({0.0, 0.99, 0.0, 0.15});
    QTRY_VERIFY(!form_->Timer1->isActive());
    QCOMPARE(state_.Soldiers[1], 12);
    QCOMPARE(state_.CurrentProvince, 3);
    QCOMPARE(random_.Remaining(), 0u);
  }
};

QTEST_MAIN(Form1TurnsTest)
#include "test_form1_turns.moc"
