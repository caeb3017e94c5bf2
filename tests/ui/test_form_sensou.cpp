// The battle window: its rounds as paced by Timer1 (phases 50 / 1 / 1000 ms),
// how a battle stops and closes, keys, the bars and counts as drawn, the
// layout, and a whole battle run by the real timer through Fight().
//
// Most tests call BattleRound() themselves, one tick at a time, and never spin
// the event loop, so the running timer cannot tick on its own meanwhile.

#include <QAccessible>
#include <QCloseEvent>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "battle.h"
#include "form_sensou.h"
#include "module1.h"
#include "random.h"
#include "shapes.h"
#include "playthrough.h"
#include "ui_test_support.h"

using namespace orvanta;
using orvanta::ui::FormSensou;

namespace {

// Provinces and houses with distinct numbers, so a mixed-up index shows.
constexpr int kAttacker = 3;
constexpr int kDefender = 7;
constexpr int kAttackingHouse = 5;
constexpr int kDefendingHouse = 9;
// Striking power of each side: 5 * 6 + 30 / 3 + 50 / 5 = 50 for the attacker,
// 3 * 6 + 60 / 3 + 100 / 5 = 58 for the defender.
constexpr int kAttackerPower = 50;
constexpr int kDefenderPower = 58;

// The random fraction that makes a side of the given power deal `damage`.
double DealsAttacker(int damage) { return (damage + 0.5) / kAttackerPower; }
double DealsDefender(int damage) { return (damage + 0.5) / kDefenderPower; }
// The fraction that draws a round limit of 15 + k.
double LimitDraw(int k) { return (k + 0.5) / 60.0; }

const QColor kBackground(255, 255, 192);
const QColor kAttackerOnBackground(255, 0, 63);
const QColor kDefenderOnBackground(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

}  // namespace

class FormSensouTest : public QObject {
  Q_OBJECT

 private:
  Module1 state_;
  ScriptedRandom random_;
  std::unique_ptr<QWidget> owner_;
  std::unique_ptr<Battle> battle_;
  std::unique_ptr<FormSensou> form_;

  // A battle between the two provinces at the given battle strengths, with
  // the window filled in as the main window fills it.
  void Prepare(int attacker, int defender) {
    state_ = Module1{};
    state_.CurrentProvince = kAttacker;
    state_.TargetProvince = kDefender;
    state_.ActingDaimyo = kAttackingHouse;
    state_.DefendingDaimyo = kDefendingHouse;
    state_.Ability[kAttackingHouse] = 5;
    state_.Guns[kAttacker] = 30;
    state_.Training[kAttacker] = 50;
    state_.Ability[kDefendingHouse] = 3;
    state_.Guns[kDefender] = 60;
    state_.Training[kDefender] = 100;
    state_.Soldiers[kAttacker] = static_cast<std::int16_t>(attacker);
    state_.Soldiers[kDefender] = static_cast<std::int16_t>(defender);

    state_.DaimyoName[kAttackingHouse] = U"羽柴秀吉";
    state_.DaimyoName[kDefendingHouse] = U"長宗我部元親";

    form_.reset();
    battle_ = std::make_unique<Battle>(state_, random_);
    form_ = std::make_unique<FormSensou>(*battle_, owner_.get());
  }

  // Opens the battle as a plain (not modal) window, so that each tick can be
  // driven by hand and closing shows as the window going away.
  void Open() {
    form_->OpeningStep();
    form_->show();
  }

  int Attacker() const { return state_.Soldiers[kAttacker]; }
  int Defender() const { return state_.Soldiers[kDefender]; }

 private slots:
  void init() {
    random_ = ScriptedRandom{};
    owner_ = std::make_unique<QWidget>();
    owner_->setWindowTitle(QStringLiteral("Orvanta"));
    owner_->setGeometry(100, 80, 640, 400);
  }
  void cleanup() {
    form_.reset();
    owner_.reset();
  }

  // ---- Opening -------------------------------------------------------------

  void openingStepDrawsForcesAndRoundLimit() {
    Prepare(3456, 10000);
    random_.Add({LimitDraw(30)});
    QVERIFY(!form_->Timer1->isActive());
    form_->OpeningStep();
    QCOMPARE(random_.Used(), std::size_t{1});
    QCOMPARE(form_->CurrentBattle().RoundCount(), 0);
    QCOMPARE(form_->CurrentBattle().RoundLimit(), 45);
    // The counts are redrawn from the strengths, not left as the caller wrote them.
    QCOMPARE(form_->Label5->text(), QStringLiteral("3450"));
    QCOMPARE(form_->Label6->text(), QStringLiteral("10000"));
    QCOMPARE(form_->Shape2->width(), 268);
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(form_->Timer1->interval(), 50);
    // A title of its own, which window lists show, not the main window's.
    QCOMPARE(form_->windowTitle(), QStringLiteral("合戦"));
  }

  void opensCentredOverTheMainWindow() {
    owner_->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
    Prepare(5000, 5000);
    random_.Add({LimitDraw(0)});
    form_->OpeningStep();
    form_->show();
    QCOMPARE(form_->frameGeometry().center(), owner_->frameGeometry().center());
  }

  // With the main window minimized the battle is fought at once and its
  // window never shown: the same draws, rounds and result as the same battle
  // fought tick by tick on screen. The script holds exactly the draws of
  // the battle, so one round too many fails on the empty script.
  void minimizedMainWindowFightsAtOnceUnseen() {
    const std::vector<double> draws = {LimitDraw(0),
                                       DealsAttacker(49), DealsDefender(10), DealsAttacker(49), DealsDefender(10),
                                       DealsAttacker(49), DealsDefender(10), DealsAttacker(49), DealsDefender(10),
                                       DealsAttacker(49), DealsDefender(10)};
    // On screen, tick by tick.
    random_ = ScriptedRandom(draws);
    Prepare(5000, 300);
    Open();
    while (form_->Timer1->interval() < 1000) form_->BattleRound();
    const int attackerOnScreen = Attacker(), defenderOnScreen = Defender();
    const int roundsOnScreen = form_->CurrentBattle().RoundCount();
    QCOMPARE(defenderOnScreen, 0);
    QCOMPARE(random_.Remaining(), std::size_t{0});

    // Minimized.
    owner_->showMinimized();
    QVERIFY(owner_->isMinimized());
    random_ = ScriptedRandom(draws);
    Prepare(5000, 300);
    int shown = 0;
    test::ModalAnswerer answerer([&](QDialog*) { ++shown; });
    struct ShowCounter : QObject {
      int* shows;
      explicit ShowCounter(int* s) : shows(s) {}
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++*shows;
        return false;
      }
    } counter(&shown);
    form_->installEventFilter(&counter);
    form_->Fight();
    QCOMPARE(shown, 0);
    QVERIFY(!form_->isVisible());
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(random_.Remaining(), std::size_t{0});
    QCOMPARE(Attacker(), attackerOnScreen);
    QCOMPARE(Defender(), defenderOnScreen);
    QCOMPARE(form_->CurrentBattle().RoundCount(), roundsOnScreen);
    QCOMPARE(form_->Label5->text(), QString::number(attackerOnScreen / 10 * 10));
    QCOMPARE(form_->Label6->text(), QStringLiteral("0"));
  }

  // ---- Rounds --------------------------------------------------------------

  void defenderWithoutTroops() {
    Prepare(5000, 0);
    random_.Add({LimitDraw(40), DealsAttacker(49), DealsDefender(57)});
    Open();
    form_->BattleRound();
    // The defender deals nothing; the attacker's blow leaves it at 0.
    QCOMPARE(Attacker(), 5000);
    QCOMPARE(Defender(), 0);
    QCOMPARE(form_->CurrentBattle().RoundCount(), 1);
    QCOMPARE(form_->Timer1->interval(), 1000);
    QVERIFY(form_->Timer1->isActive());
    QVERIFY(form_->isVisible());
    // The tick a second later closes the window without fighting.
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(random_.Remaining(), std::size_t{0});
    QCOMPARE(Attacker(), 5000);
    QCOMPARE(Defender(), 0);
  }

  void oneRound_data() {
    QTest::addColumn<int>("attacker");
    QTest::addColumn<int>("defender");
    QTest::addColumn<int>("attackerDeals");
    QTest::addColumn<int>("defenderDeals");
    QTest::addColumn<int>("attackerAfter");
    QTest::addColumn<int>("defenderAfter");
    QTest::addColumn<bool>("stops");

    QTest::newRow("both fall in one round") << 150 << 130 << 40 << 60 << 0 << 0 << true;
    QTest::newRow("attacker at exactly 100 stays") << 130 << 5000 << 0 << 30 << 100 << 5000 << false;
    QTest::newRow("attacker at 99 falls") << 130 << 5000 << 0 << 31 << 0 << 5000 << true;
    QTest::newRow("defender at exactly 100 stays") << 5000 << 125 << 25 << 0 << 5000 << 100 << false;
    QTest::newRow("defender at 99 falls") << 5000 << 125 << 26 << 0 << 5000 << 0 << true;
    QTest::newRow("loss beyond the strength falls to 0") << 100 << 120 << 49 << 57 << 0 << 0 << true;
    QTest::newRow("losses fall at the same time") << 150 << 150 << 50 << 50 << 100 << 100 << false;
    QTest::newRow("attacker without troops strikes nothing") << 0 << 5000 << 49 << 57 << 0 << 5000 << true;
  }
  void oneRound() {
    QFETCH(int, attacker);
    QFETCH(int, defender);
    QFETCH(int, attackerDeals);
    QFETCH(int, defenderDeals);
    QFETCH(int, attackerAfter);
    QFETCH(int, defenderAfter);
    QFETCH(bool, stops);
    Prepare(attacker, defender);
    random_.Add({LimitDraw(30), DealsAttacker(attackerDeals), DealsDefender(defenderDeals)});
    Open();
    form_->BattleRound();
    QCOMPARE(Attacker(), attackerAfter);
    QCOMPARE(Defender(), defenderAfter);
    QCOMPARE(form_->Label5->text(), QString::number(attackerAfter));
    QCOMPARE(form_->Label6->text(), QString::number(defenderAfter));
    QCOMPARE(form_->Timer1->interval(), stops ? 1000 : 50);
    QVERIFY(form_->isVisible());
    QCOMPARE(random_.Remaining(), std::size_t{0});
  }

  void roundsWithoutAFall_data() {
    QTest::addColumn<double>("limitDraw");
    QTest::addColumn<int>("rounds");
    QTest::newRow("lowest limit 15") << 0.0 << 16;
    QTest::newRow("limit 16") << LimitDraw(1) << 17;
    QTest::newRow("limit 45") << 0.5 << 46;
    QTest::newRow("highest limit 74") << 0.9999999 << 75;
  }
  void roundsWithoutAFall() {
    QFETCH(double, limitDraw);
    QFETCH(int, rounds);
    Prepare(5000, 4000);
    random_.Add({limitDraw});
    for (int i = 0; i < rounds; ++i) random_.Add({DealsAttacker(10), DealsDefender(20)});
    Open();
    for (int i = 1; i < rounds; ++i) {
      form_->BattleRound();
      QCOMPARE(form_->Timer1->interval(), 50);
    }
    form_->BattleRound();
    QCOMPARE(form_->Timer1->interval(), 1000);
    QCOMPARE(form_->CurrentBattle().RoundCount(), rounds);
    QCOMPARE(form_->CurrentBattle().RoundLimit(), rounds - 1);
    QCOMPARE(Attacker(), 5000 - 20 * rounds);
    QCOMPARE(Defender(), 4000 - 10 * rounds);
    QCOMPARE(random_.Remaining(), std::size_t{0});
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
  }

  // ---- Keys ----------------------------------------------------------------

  void keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier);
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
  }
  // A key while the battle runs switches to fast pace and changes nothing else.
  void keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Prepare(5000, 5000);
    random_.Add({LimitDraw(0), DealsAttacker(10), DealsDefender(20)});
    Open();
    QTest::keyClick(form_.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->Timer1->interval(), 1);
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(random_.Used(), std::size_t{1});
    form_->BattleRound();
    QCOMPARE(Attacker(), 4980);
    QCOMPARE(Defender(), 4990);
    QCOMPARE(form_->Timer1->interval(), 1);
  }

  void keyInClosingPauseFightsOneMoreRound() {
    Prepare(5000, 4000);
    random_.Add({0.0});
    for (int i = 0; i < 16; ++i) random_.Add({DealsAttacker(10), DealsDefender(20)});
    Open();
    for (int i = 0; i < 16; ++i) form_->BattleRound();
    QCOMPARE(form_->Timer1->interval(), 1000);
    QCOMPARE(Attacker(), 4680);
    QCOMPARE(Defender(), 3840);

    random_.Add({DealsAttacker(40), DealsDefender(30)});
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    QCOMPARE(form_->Timer1->interval(), 1);
    form_->BattleRound();
    // Exactly one more round, and back to the closing pause.
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->CurrentBattle().RoundCount(), 17);
    QCOMPARE(Attacker(), 4650);
    QCOMPARE(Defender(), 3800);
    QCOMPARE(form_->Label5->text(), QStringLiteral("4650"));
    QCOMPARE(form_->Timer1->interval(), 1000);
    QCOMPARE(random_.Remaining(), std::size_t{0});
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
    QCOMPARE(Attacker(), 4650);
  }

  void keyInClosingPauseAfterAFallChangesNothing() {
    Prepare(5000, 0);
    random_.Add({LimitDraw(20), DealsAttacker(49), DealsDefender(57)});
    Open();
    form_->BattleRound();
    QCOMPARE(form_->Timer1->interval(), 1000);
    random_.Add({DealsAttacker(49), DealsDefender(57)});
    QTest::keyClick(form_.get(), Qt::Key_Space);
    form_->BattleRound();
    QCOMPARE(random_.Remaining(), std::size_t{0});
    QCOMPARE(form_->CurrentBattle().RoundCount(), 2);
    QCOMPARE(Attacker(), 5000);
    QCOMPARE(Defender(), 0);
    QCOMPARE(form_->Timer1->interval(), 1000);
    QVERIFY(form_->isVisible());
  }

  // Only the timer closes the battle window: a close request from the
  // program or from the window manager (Alt+F4, a taskbar's close) is
  // ignored, during the rounds and in the closing pause, and the battle
  // goes on to its end by its rules.
  void refusesToCloseWhileTheBattleRuns() {
    Prepare(5000, 300);
    random_.Add({LimitDraw(0), DealsAttacker(49), DealsDefender(10), DealsAttacker(49), DealsDefender(10)});
    Open();
    auto requestClose = [this] {
      QCloseEvent request;
      QCoreApplication::sendEvent(form_->windowHandle(), &request);
    };
    QVERIFY(!form_->close());
    requestClose();
    QVERIFY(form_->isVisible());
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(form_->Timer1->interval(), 50);
    form_->BattleRound();
    form_->BattleRound();
    QCOMPARE(Defender(), 300 - 2 * 49 < 100 ? 0 : 300 - 2 * 49);
    random_.Add({DealsAttacker(49), DealsDefender(10), DealsAttacker(49), DealsDefender(10),
                 DealsAttacker(49), DealsDefender(10)});
    while (form_->Timer1->interval() < 1000) form_->BattleRound();
    // The closing pause: still no closing but by the timer.
    requestClose();
    QVERIFY(!form_->close());
    QVERIFY(form_->isVisible());
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
    QCOMPARE(Defender(), 0);
    QCOMPARE(form_->CurrentBattle().RoundCount(), 5);
  }

  void aModalBattleIgnoresACloseRequest() {
    Prepare(5000, 300);
    random_.Add({LimitDraw(0)});
    for (int k = 0; k < 5; ++k) random_.Add({DealsAttacker(49), DealsDefender(10)});
    bool openAfterRequest = false;
    test::ModalAnswerer answerer([&](QDialog* window) {
      QCloseEvent request;
      QCoreApplication::sendEvent(window->windowHandle(), &request);
      openAfterRequest = window->isVisible();
      test::CutClosingPauseShort(form_.get());
      form_->Timer1->setInterval(1);
    });
    form_->Fight();
    QVERIFY(openAfterRequest);
    QCOMPARE(form_->CurrentBattle().RoundCount(), 5);
    QCOMPARE(Defender(), 0);
  }

  // ---- Drawing -------------------------------------------------------------

  void counts_data() {
    QTest::addColumn<int>("strength");
    QTest::addColumn<QString>("shown");
    QTest::newRow("3456") << 3456 << QStringLiteral("3450");
    QTest::newRow("10000") << 10000 << QStringLiteral("10000");
    QTest::newRow("9999") << 9999 << QStringLiteral("9990");
    QTest::newRow("109") << 109 << QStringLiteral("100");
    QTest::newRow("100") << 100 << QStringLiteral("100");
    QTest::newRow("0") << 0 << QStringLiteral("0");
  }
  void counts() {
    QFETCH(int, strength);
    QFETCH(QString, shown);
    // Each side on its own, the other at a different strength.
    Prepare(strength, 7777);
    form_->DrawForces();
    QCOMPARE(form_->Label5->text(), shown);
    QCOMPARE(form_->Label6->text(), QStringLiteral("7770"));
    Prepare(7777, strength);
    form_->DrawForces();
    QCOMPARE(form_->Label5->text(), QStringLiteral("7770"));
    QCOMPARE(form_->Label6->text(), shown);
  }

  void barWidths_data() {
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("width");
    QTest::newRow("10000") << 10000 << 268;
    QTest::newRow("5000") << 5000 << 134;
    QTest::newRow("2500") << 2500 << 67;
    QTest::newRow("100") << 100 << 3;
    QTest::newRow("0") << 0 << 0;
  }
  void barWidths() {
    QFETCH(int, strength);
    QFETCH(int, width);
    Prepare(strength, 10000 - strength);
    form_->DrawForces();
    QCOMPARE(form_->Shape1->geometry(), QRect(16, 56, width, 41));
    QCOMPARE(form_->Shape2->geometry(), QRect(16, 144, 268 - width, 41));

    // As drawn: the bar's colour runs along a row between the count's lines
    // from x 16 up to its width, and no further.
    const QImage image = form_->grab().toImage();
    for (int x = 10; x < 290; ++x) {
      const bool inAttackerBar = x >= 16 && x < 16 + width;
      const bool inDefenderBar = x >= 16 && x < 16 + 268 - width;
      QCOMPARE(image.pixelColor(x, 58), inAttackerBar ? kAttackerOnBackground : kBackground);
      QCOMPARE(image.pixelColor(x, 146), inDefenderBar ? kDefenderOnBackground : kBackground);
    }
  }

  // The bars combine with what lies beneath them (merge pen not): red or blue
  // on the background, white over black digits; digits beyond a bar's end
  // stay black.
  void barsInvertTheCountsBeneath_data() {
    QTest::addColumn<bool>("attackerSide");
    QTest::newRow("attacker") << true;
    QTest::newRow("defender") << false;
  }
  void barsInvertTheCountsBeneath() {
    QFETCH(bool, attackerSide);
    Prepare(attackerSide ? 1500 : 8000, attackerSide ? 8000 : 1500);
    form_->DrawForces();
    QWidget* bar = attackerSide ? form_->Shape1 : form_->Shape2;
    QLabel* count = attackerSide ? form_->Label5 : form_->Label6;
    const QColor onBackground = attackerSide ? kAttackerOnBackground : kDefenderOnBackground;
    QCOMPARE(bar->width(), 40);
    QCOMPARE(count->text(), QStringLiteral("1500"));

    // The same window without the bar shows where the digits' black pixels are.
    bar->hide();
    const QImage plain = form_->grab().toImage();
    bar->show();
    const QImage drawn = form_->grab().toImage();

    const QRect under = bar->geometry();
    int digitsUnder = 0, digitsBeyond = 0, backgroundUnder = 0;
    for (int y = count->y(); y <= count->geometry().bottom(); ++y) {
      for (int x = count->x(); x < count->x() + 120; ++x) {
        const QColor before = plain.pixelColor(x, y);
        const QColor after = drawn.pixelColor(x, y);
        const bool covered = under.contains(x, y);
        if (before == kBlack && covered) {
          QCOMPARE(after, kWhite);
          ++digitsUnder;
        } else if (before == kBlack) {
          QCOMPARE(after, kBlack);
          ++digitsBeyond;
        } else if (before == kBackground && covered) {
          QCOMPARE(after, onBackground);
          ++backgroundUnder;
        } else if (!covered) {
          QCOMPARE(after, before);
        }
      }
    }
    QVERIFY2(digitsUnder > 20, "the bar covers part of the digits");
    QVERIFY2(digitsBeyond > 20, "part of the digits lies beyond the bar");
    QVERIFY(backgroundUnder > 100);
  }

  // ---- Screen reader -------------------------------------------------------

  // A screen reader reads the window from the top: the attacker's castle,
  // name and count, then the defender's; the frames and bars are not read.
  void aScreenReaderReadsTheAttackerFirstAndNoDecorations() {
    Prepare(3456, 120);
    random_.Add({LimitDraw(0)});
    form_->OpeningStep();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("合戦"));
    QStringList read;
    for (int i = 0; i < window->childCount(); ++i) read << window->child(i)->text(QAccessible::Name);
    QCOMPARE(read, (QStringList{"攻撃側の城 浜松", "攻撃側 羽柴秀吉", "攻撃側の兵 3450",
                                "守備側の城 常陸", "守備側 長宗我部元親", "守備側の兵 120"}));
    for (QWidget* shape : {static_cast<QWidget*>(form_->Shape1), static_cast<QWidget*>(form_->Shape2),
                           static_cast<QWidget*>(form_->Shape3), static_cast<QWidget*>(form_->Shape4)}) {
      QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(shape)), -1);
    }
  }

  // The counts are read as they stand whenever a screen reader asks, though
  // their changes are not announced round by round (the test on the real
  // accessibility bus counts the events of a battle).
  void theCountsAreReadAsTheyStand() {
    Prepare(5000, 300);
    random_.Add({LimitDraw(0)});
    for (int k = 0; k < 5; ++k) random_.Add({DealsAttacker(49), DealsDefender(10)});
    Open();
    QAccessibleInterface* attacker = QAccessible::queryAccessibleInterface(form_->Label5);
    QAccessibleInterface* defender = QAccessible::queryAccessibleInterface(form_->Label6);
    QCOMPARE(attacker->text(QAccessible::Name), QStringLiteral("攻撃側の兵 5000"));
    form_->BattleRound();
    form_->BattleRound();
    QCOMPARE(attacker->text(QAccessible::Name), QStringLiteral("攻撃側の兵 4980"));
    QCOMPARE(defender->text(QAccessible::Name), QStringLiteral("守備側の兵 200"));
    while (form_->Timer1->interval() < 1000) form_->BattleRound();
    QCOMPARE(attacker->text(QAccessible::Name), QStringLiteral("攻撃側の兵 4950"));
    QCOMPARE(defender->text(QAccessible::Name), QStringLiteral("守備側の兵 0"));
    // The label's own name stays the caption: Qt sends no event when the
    // text of a label with a name changes.
    QCOMPARE(form_->Label5->accessibleName(), QStringLiteral("攻撃側の兵"));
  }

  // ---- Layout --------------------------------------------------------------

  void windowFrame() {
    Prepare(5000, 5000);
    QCOMPARE(form_->size(), QSize(300, 205));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    // A dialog of the main window, so that X11 window managers are told it
    // belongs to it (the type they are asked for is set on X11 itself).
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(form_->parentWidget(), owner_.get());
  }

  void fixedControls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("Shape4 outer frame") << "Shape4" << QRect(0, 0, 300, 205);
    QTest::newRow("Shape3 inner frame") << "Shape3" << QRect(8, 8, 284, 189);
    QTest::newRow("Label5 attacker's count") << "Label5" << QRect(16, 64, 272, 32);
    QTest::newRow("Label6 defender's count") << "Label6" << QRect(16, 152, 272, 32);
  }
  void fixedControls() {
    QFETCH(QString, control);
    QFETCH(QRect, rect);
    Prepare(5000, 5000);
    random_.Add({0.0});
    form_->OpeningStep();
    QWidget* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
  }

  void nameLabelsGrowToFit_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("points");
    QTest::newRow("Label1 attacker's name") << "Label1" << QPoint(16, 32) << QColor(255, 0, 0) << 18.0;
    QTest::newRow("Label2 defender's name") << "Label2" << QPoint(16, 120) << QColor(0, 0, 255) << 18.0;
    QTest::newRow("Label3 attacker's castle") << "Label3" << QPoint(16, 16) << QColor(255, 0, 0) << 12.0;
    QTest::newRow("Label4 defender's castle") << "Label4" << QPoint(16, 104) << QColor(0, 0, 255) << 12.0;
  }
  void nameLabelsGrowToFit() {
    QFETCH(QString, control);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    QFETCH(double, points);
    Prepare(5000, 5000);
    auto* label = form_->findChild<QLabel*>(control);
    QVERIFY(label);
    const QString longName = QStringLiteral("長宗我部元親と島津義久");
    label->setText(longName);
    random_.Add({0.0});
    form_->OpeningStep();
    QCOMPARE(label->pos(), at);
    const QFontMetrics metrics(label->font());
    QVERIFY(label->width() >= metrics.horizontalAdvance(longName));
    QVERIFY(label->height() >= metrics.height());
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->font().pointSizeF(), points);
    QVERIFY(!label->font().bold());
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("IPAPGothic"));
    QVERIFY(!label->autoFillBackground());
  }

  void countsFont() {
    Prepare(5000, 5000);
    for (QLabel* count : {form_->Label5, form_->Label6}) {
      QCOMPARE(count->font().pointSizeF(), 21.75);
      QVERIFY(!count->font().bold());
      QCOMPARE(count->palette().color(QPalette::WindowText), kBlack);
      QVERIFY(!count->autoFillBackground());
    }
  }

  // The window shows the battle it is given: the attacker's castle and name
  // on the top rows in red, the defender's on the rows below in blue, and
  // the two battle strengths; it starts at the normal pace of 50 ms.
  void showsTheBattleItIsGiven() {
    Prepare(4500, 1000);
    struct Row {
      QLabel* label;
      QString text;
      QPoint at;
    };
    const Row rows[] = {{form_->Label3, QStringLiteral("浜松"), QPoint(16, 16)},
                        {form_->Label1, QStringLiteral("羽柴秀吉"), QPoint(16, 32)},
                        {form_->Label4, QStringLiteral("常陸"), QPoint(16, 104)},
                        {form_->Label2, QStringLiteral("長宗我部元親"), QPoint(16, 120)}};
    for (const Row& row : rows) {
      QCOMPARE(row.label->text(), row.text);
      QCOMPARE(row.label->pos(), row.at);
    }
    QCOMPARE(form_->Label5->text(), QStringLiteral("4500"));
    QCOMPARE(form_->Label6->text(), QStringLiteral("1000"));
    QCOMPARE(form_->Label5->y(), 64);
    QCOMPARE(form_->Label6->y(), 152);
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(form_->Timer1->interval(), 50);
    QCOMPARE(random_.Used(), std::size_t{0});
  }

  // From the bottom of the stacking order to the top; the bars lie over the
  // counts and the frames over everything.
  void stackingOrder() {
    Prepare(5000, 5000);
    QStringList order;
    for (QObject* child : form_->children()) {
      if (child->isWidgetType() && !child->objectName().isEmpty()) order << child->objectName();
    }
    QCOMPARE(order, (QStringList{"Label6", "Label5", "Shape1", "Shape2", "Label1", "Label2",
                                 "Label4", "Label3", "Shape3", "Shape4"}));
  }

  void lookAsDrawn() {
    // Mid-battle, after one round.
    Prepare(7400, 2200);
    random_.Add({0.0, DealsAttacker(40), DealsDefender(50)});
    form_->OpeningStep();
    form_->BattleRound();
    QCOMPARE(form_->Label5->text(), QStringLiteral("7350"));
    QCOMPARE(form_->Label6->text(), QStringLiteral("2160"));
    const QImage image = form_->grab().toImage();
    QCOMPARE(image.size(), QSize(300, 205));
    // Frames along the edge and 8 pixels in; background between them.
    for (QPoint p : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 204), QPoint(299, 204), QPoint(150, 0),
                     QPoint(8, 8), QPoint(291, 8), QPoint(8, 196), QPoint(291, 196), QPoint(8, 100)})
      QCOMPARE(image.pixelColor(p), kBlack);
    for (QPoint p : {QPoint(1, 1), QPoint(4, 100), QPoint(7, 7), QPoint(298, 203), QPoint(290, 195)})
      QCOMPARE(image.pixelColor(p), kBackground);
    // Label backgrounds are transparent: right of the count's digits, the
    // window's background shows through.
    QCOMPARE(image.pixelColor(250, 80), kBackground);
    // The names are drawn in their side's colour.
    auto has = [&](QRect area, QColor colour) {
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (image.pixelColor(x, y) == colour) return true;
      return false;
    };
    QVERIFY(has(form_->Label1->geometry(), QColor(255, 0, 0)));
    QVERIFY(has(form_->Label3->geometry(), QColor(255, 0, 0)));
    QVERIFY(has(form_->Label2->geometry(), QColor(0, 0, 255)));
    QVERIFY(has(form_->Label4->geometry(), QColor(0, 0, 255)));
    if (qEnvironmentVariableIsSet("ORVANTA_SAVE_GRABS")) image.save("form_sensou.png");
  }

  // ---- A whole battle on the real timer -------------------------------------

  void wholeBattleThroughFight_data() {
    QTest::addColumn<bool>("pressKey");
    QTest::newRow("normal pace") << false;
    QTest::newRow("Escape pressed at once") << true;
  }
  void wholeBattleThroughFight() {
    QFETCH(bool, pressKey);
    owner_->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
    Prepare(5000, 3000);
    random_.Add({0.0});
    for (int i = 0; i < 16; ++i) random_.Add({DealsAttacker(20), DealsDefender(10)});

    bool wasModal = false;
    bool timerRunning = false;
    bool stillOpenAfterKey = false;
    test::ModalAnswerer answerer([&](QDialog* window) {
      wasModal = window == form_.get() && window->isModal() && window->isVisible();
      timerRunning = form_->Timer1->isActive();
      // Without a running timer the battle would never end: stop waiting.
      if (!timerRunning) return window->done(0);
      if (pressKey) {
        QTest::keyClick(window, Qt::Key_Escape);
        stillOpenAfterKey = window->isVisible() && form_->Timer1->interval() == 1;
      }
    });
    form_->Fight();

    QVERIFY(wasModal);
    QVERIFY(timerRunning);
    if (pressKey) QVERIFY(stillOpenAfterKey);
    QVERIFY(!form_->isVisible());
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(form_->CurrentBattle().RoundCount(), 16);
    QCOMPARE(random_.Remaining(), std::size_t{0});
    QCOMPARE(Attacker(), 5000 - 16 * 10);
    QCOMPARE(Defender(), 3000 - 16 * 20);
    QCOMPARE(form_->Label5->text(), QStringLiteral("4840"));
    QCOMPARE(form_->Label6->text(), QStringLiteral("2680"));
  }
};

QTEST_MAIN(FormSensouTest)
#include "test_form_sensou.moc"
