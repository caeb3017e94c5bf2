// The battle window: its rounds as paced by Timer1 (phases 50 / 1 / 1000 ms),
// how a battle stops and closes, keys, the bars and counts as drawn, the
// layout, and a whole battle run by the real timer through Fight().
//
// Most tests call BattleRound() themselves, one tick at a time, and never spin
// the event loop, so the running timer cannot tick on its own meanwhile.
//
// How much a round takes off each side is the rules' business (and their
// tests'): here the strengths the window must show after each round come
// from a twin of the battle, the rules' own Battle over a copy of the
// position fed the same draws.

#include <QAccessible>
#include <QCloseEvent>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <initializer_list>
#include <memory>

#include "accessible_events.h"
#include "battle.h"
#include "form_sensou.h"
#include "screen_reader.h"
#include "module1.h"
#include "playthrough.h"
#include "random.h"
#include "shapes.h"
#include "ui_test_support.h"

using namespace orvanta;
using orvanta::ui::FormSensou;

namespace {

// Provinces and houses with distinct numbers, so a mixed-up index shows.
constexpr int kAttacker = 3;
constexpr int kDefender = 7;
constexpr int kAttackingHouse = 5;
constexpr int kDefendingHouse = 9;

// The rules' battle over a copy of a position, fed the draws the window's
// battle is fed: after the same number of rounds the two must agree.
class TwinBattle {
 public:
  explicit TwinBattle(const Module1& state) : state_(state), battle_(state_, random_) {}

  void Add(std::initializer_list<double> draws) { random_.Add(draws); }
  // Opens the battle, drawing its round limit.
  void Open() { battle_.Open(); }
  // Fights one round; returns whether the battle stops there.
  bool Round() { return battle_.FightRound(); }
  // Fights rounds until the battle stops; returns how many it fought.
  int ToTheEnd() {
    while (!Round()) {
    }
    return battle_.RoundCount();
  }

  int Attacker() const { return battle_.AttackerStrength(); }
  int Defender() const { return battle_.DefenderStrength(); }
  int Rounds() const { return battle_.RoundCount(); }
  int Limit() const { return battle_.RoundLimit(); }
  std::size_t DrawsUsed() const { return random_.Used(); }

 private:
  Module1 state_;
  ScriptedRandom random_;
  Battle battle_;
};

// A count as the window draws it: the strength rounded down to tens (the
// counts test below pins this).
QString Shown(int strength) { return QString::number(strength / 10 * 10); }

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
  std::unique_ptr<TwinBattle> twin_;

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
    twin_ = std::make_unique<TwinBattle>(state_);
    battle_ = std::make_unique<Battle>(state_, random_);
    form_ = std::make_unique<FormSensou>(*battle_, owner_.get());
  }

  // Adds the same draws to the window's battle and to its twin.
  void Draws(std::initializer_list<double> draws) {
    random_.Add(draws);
    twin_->Add(draws);
  }

  // The window's strengths and counts agree with the twin's.
  void CheckAgainstTwin() {
    QCOMPARE(form_->CurrentBattle().RoundCount(), twin_->Rounds());
    QCOMPARE(Attacker(), twin_->Attacker());
    QCOMPARE(Defender(), twin_->Defender());
    QCOMPARE(form_->Label5->text(), Shown(twin_->Attacker()));
    QCOMPARE(form_->Label6->text(), Shown(twin_->Defender()));
  }

  // A battle of many rounds between the two sides at 5000 and 300, its draws
  // given to the window's battle and to its twin, and the twin fought to its
  // end; returns the twin's number of rounds.
  int PrepareLongBattle() {
    Prepare(5000, 300);
    Draws({0.0});
    for (int k = 0; k < 60; ++k) Draws({0.9, 0.1});
    twin_->Open();
    return twin_->ToTheEnd();
  }

  // Asks the battle window to close as the window manager does (Alt+F4, a
  // taskbar's close).
  void RequestClose() {
    QCloseEvent request;
    QCoreApplication::sendEvent(form_->windowHandle(), &request);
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
    Draws({0.51});
    twin_->Open();
    QVERIFY(!form_->Timer1->isActive());
    form_->OpeningStep();
    QCOMPARE(random_.Used(), std::size_t{1});
    QCOMPARE(form_->CurrentBattle().RoundCount(), 0);
    QCOMPARE(form_->CurrentBattle().RoundLimit(), twin_->Limit());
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
    random_.Add({0.0});
    form_->OpeningStep();
    form_->show();
    QCOMPARE(form_->frameGeometry().center(), owner_->frameGeometry().center());
  }

  // With the main window minimized the battle is fought at once and its
  // window never shown: the same draws, rounds and result as the rules' own
  // battle fought to its end.
  void minimizedMainWindowFightsAtOnceUnseen() {
    owner_->showMinimized();
    QVERIFY(owner_->isMinimized());
    PrepareLongBattle();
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
    QCOMPARE(random_.Used(), twin_->DrawsUsed());
    CheckAgainstTwin();
  }

  // ---- Rounds --------------------------------------------------------------

  void defenderWithoutTroops() {
    Prepare(5000, 0);
    Draws({0.7, 0.99, 0.99});
    twin_->Open();
    QVERIFY2(twin_->Round(), "the rules stop a battle against no troops at once");
    Open();
    form_->BattleRound();
    CheckAgainstTwin();
    QCOMPARE(form_->CurrentBattle().RoundCount(), 1);
    QCOMPARE(form_->Timer1->interval(), 1000);
    QVERIFY(form_->Timer1->isActive());
    QVERIFY(form_->isVisible());
    // The tick a second later closes the window without fighting.
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(random_.Remaining(), std::size_t{0});
    CheckAgainstTwin();
  }

  // One round at each of the battle's turns: the window shows what the
  // round left, and keeps its pace of 50 ms unless the round stopped the
  // battle, when the one-second closing pause begins.
  void oneRound_data() {
    QTest::addColumn<int>("attacker");
    QTest::addColumn<int>("defender");
    QTest::addColumn<double>("attackerDraw");
    QTest::addColumn<double>("defenderDraw");
    QTest::addColumn<bool>("stops");  // as the rules decide; checked on the twin

    QTest::newRow("both sides stand") << 5000 << 4000 << 0.3 << 0.6 << false;
    QTest::newRow("no blow at all") << 5000 << 4000 << 0.0 << 0.0 << false;
    QTest::newRow("both fall in one round") << 100 << 100 << 0.99 << 0.99 << true;
    QTest::newRow("attacker falls") << 100 << 5000 << 0.0 << 0.99 << true;
    QTest::newRow("defender falls") << 5000 << 100 << 0.99 << 0.0 << true;
    QTest::newRow("attacker without troops") << 0 << 5000 << 0.99 << 0.99 << true;
  }
  void oneRound() {
    QFETCH(int, attacker);
    QFETCH(int, defender);
    QFETCH(double, attackerDraw);
    QFETCH(double, defenderDraw);
    QFETCH(bool, stops);
    Prepare(attacker, defender);
    Draws({0.5, attackerDraw, defenderDraw});
    twin_->Open();
    QCOMPARE(twin_->Round(), stops);
    Open();
    form_->BattleRound();
    CheckAgainstTwin();
    QCOMPARE(form_->Timer1->interval(), stops ? 1000 : 50);
    QVERIFY(form_->Timer1->isActive());
    QVERIFY(form_->isVisible());
    QCOMPARE(random_.Remaining(), std::size_t{0});
  }

  // Rounds in which no side falls go on at 50 ms until the rules' round
  // limit stops the battle; that round begins the closing pause, whose tick
  // closes the window.
  void roundsWithoutAFall_data() {
    QTest::addColumn<double>("limitDraw");
    QTest::newRow("lowest limit") << 0.0;
    QTest::newRow("middle limit") << 0.5;
    QTest::newRow("highest limit") << 0.9999999;
  }
  void roundsWithoutAFall() {
    QFETCH(double, limitDraw);
    Prepare(5000, 4000);
    Draws({limitDraw});
    twin_->Open();
    for (int i = 0; i < 80; ++i) Draws({0.1, 0.2});
    Open();
    QCOMPARE(form_->CurrentBattle().RoundLimit(), twin_->Limit());
    bool stopped = false;
    while (!stopped) {
      stopped = twin_->Round();
      form_->BattleRound();
      CheckAgainstTwin();
      if (QTest::currentTestFailed()) return;
      QCOMPARE(form_->Timer1->interval(), stopped ? 1000 : 50);
    }
    QVERIFY2(twin_->Attacker() > 0 && twin_->Defender() > 0, "the limit, not a fall, stopped it");
    const std::size_t used = random_.Used();
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
    QCOMPARE(random_.Used(), used);
    CheckAgainstTwin();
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
    Draws({0.0, 0.3, 0.6});
    twin_->Open();
    QVERIFY(!twin_->Round());
    Open();
    QTest::keyClick(form_.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->Timer1->interval(), 1);
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(random_.Used(), std::size_t{1});
    QCOMPARE(Attacker(), 5000);
    QCOMPARE(Defender(), 5000);
    form_->BattleRound();
    CheckAgainstTwin();
    QCOMPARE(form_->Timer1->interval(), 1);
  }

  void keyInClosingPauseFightsOneMoreRound() {
    Prepare(5000, 4000);
    Draws({0.0});
    twin_->Open();
    for (int i = 0; i < 80; ++i) Draws({0.1, 0.2});
    Open();
    const int rounds = twin_->ToTheEnd();
    for (int i = 0; i < rounds; ++i) form_->BattleRound();
    QCOMPARE(form_->Timer1->interval(), 1000);
    CheckAgainstTwin();

    QTest::keyClick(form_.get(), Qt::Key_Escape);
    QCOMPARE(form_->Timer1->interval(), 1);
    QVERIFY(twin_->Round());
    form_->BattleRound();
    // Exactly one more round, and back to the closing pause.
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->CurrentBattle().RoundCount(), rounds + 1);
    CheckAgainstTwin();
    QVERIFY(Attacker() < 5000 && Defender() < 4000);
    QCOMPARE(form_->Timer1->interval(), 1000);
    const std::size_t used = random_.Used();
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
    QCOMPARE(random_.Used(), used);
    CheckAgainstTwin();
  }

  void keyInClosingPauseAfterAFallChangesNothing() {
    Prepare(5000, 0);
    Draws({0.3, 0.99, 0.99, 0.99, 0.99});
    twin_->Open();
    QVERIFY(twin_->Round());
    Open();
    form_->BattleRound();
    QCOMPARE(form_->Timer1->interval(), 1000);
    QWidget* result = form_->focusWidget();
    QTest::keyClick(form_.get(), Qt::Key_Space);
    QVERIFY(twin_->Round());
    form_->BattleRound();
    // The same result is not said again: the focus stays where it was.
    QCOMPARE(form_->focusWidget(), result);
    QCOMPARE(form_->findChildren<QLabel*>(QStringLiteral("ResultLine")).size(), 1);
    QCOMPARE(random_.Remaining(), std::size_t{0});
    QCOMPARE(form_->CurrentBattle().RoundCount(), 2);
    CheckAgainstTwin();
    QCOMPARE(Defender(), 0);
    QCOMPARE(form_->Timer1->interval(), 1000);
    QVERIFY(form_->isVisible());
  }

  // Only the timer closes the battle window: a close request from the
  // program or from the window manager (Alt+F4, a taskbar's close) is
  // ignored, during the rounds and in the closing pause, and the battle
  // goes on to its end by its rules.
  void refusesToCloseWhileTheBattleRuns() {
    const int rounds = PrepareLongBattle();
    QVERIFY(rounds >= 2);
    Open();
    QVERIFY(!form_->close());
    RequestClose();
    QVERIFY(form_->isVisible());
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(form_->Timer1->interval(), 50);
    form_->BattleRound();
    RequestClose();
    QVERIFY(form_->isVisible());
    while (form_->Timer1->interval() < 1000) form_->BattleRound();
    // The closing pause: still no closing but by the timer.
    RequestClose();
    QVERIFY(!form_->close());
    QVERIFY(form_->isVisible());
    form_->BattleRound();
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->CurrentBattle().RoundCount(), rounds);
    CheckAgainstTwin();
  }

  void aModalBattleIgnoresACloseRequest() {
    PrepareLongBattle();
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
    CheckAgainstTwin();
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

  void aScreenReaderReadsTheAttackerFirstAndNoDecorations() {
    Prepare(3456, 120);
    random_.Add({0.0});
    form_->OpeningStep();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("合戦"));
    QStringList problems;
    QStringList read;
    for (const test::TreeNode& node : test::WalkAccessibleTree(form_.get(), problems)) {
      QCOMPARE(node.role, QAccessible::StaticText);
      read << node.name;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(read, (QStringList{"攻撃側の城 浜松", "攻撃側 羽柴秀吉", "攻撃側の兵 3450",
                                "守備側の城 常陸", "守備側 長宗我部元親", "守備側の兵 120"}));
    for (QWidget* shape : {static_cast<QWidget*>(form_->Shape1), static_cast<QWidget*>(form_->Shape2),
                           static_cast<QWidget*>(form_->Shape3), static_cast<QWidget*>(form_->Shape4)}) {
      QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(shape)), -1);
    }
  }

  // A screen reader speaks the window's description as it opens, and the
  // label the focus lands on when the battle stops: one sentence each, and
  // nothing in between.
  void aScreenReaderHearsTheOpeningAndTheResult_data() {
    QTest::addColumn<bool>("keyInThePause");
    QTest::newRow("closing pause") << false;
    QTest::newRow("a key in the pause: one more round") << true;
  }
  void aScreenReaderHearsTheOpeningAndTheResult() {
    QFETCH(bool, keyInThePause);
    PrepareLongBattle();
    QCOMPARE(form_->accessibleDescription(), QStringLiteral("浜松 羽柴秀吉 兵5000 対 常陸 長宗我部元親 兵300"));
    Open();
    QWidget* focusAtOpening = form_->focusWidget();
    while (form_->Timer1->interval() < 1000) {
      QCOMPARE(form_->focusWidget(), focusAtOpening);
      form_->BattleRound();
    }
    if (keyInThePause) {
      // The twin fights the extra round too.
      Draws({0.9, 0.1});
      twin_->Round();
      QTest::keyClick(form_->focusWidget(), Qt::Key_Tab);
      QCOMPARE(form_->Timer1->interval(), 1);
      form_->BattleRound();
      QCOMPARE(form_->Timer1->interval(), 1000);
    }
    auto* line = qobject_cast<QLabel*>(form_->focusWidget());
    QVERIFY(line);
    QCOMPARE(form_->findChildren<QLabel*>(QStringLiteral("ResultLine")).size(), 1);
    const bool taken = twin_->Attacker() >= 100 && twin_->Defender() < 100;
    const QString holder = taken                     ? QStringLiteral("羽柴秀吉が攻め落としました")
                           : twin_->Defender() < 100 ? QStringLiteral("長宗我部元親のままです")
                                                     : QStringLiteral("長宗我部元親が守りました");
    const QString expected = QStringLiteral("残った兵、羽柴秀吉 %1、長宗我部元親 %2。常陸は%3")
                                 .arg(Shown(twin_->Attacker()), Shown(twin_->Defender()), holder);
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), expected);
    // It shows nothing: the window looks as it did.
    QVERIFY(line->text().isEmpty());
    // It is read last: the six labels keep their places for a screen reader
    // that is reading them as it comes.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QStringList read;
    for (int i = 0; i < window->childCount(); ++i) read << window->child(i)->text(QAccessible::Name).section(u' ', 0, 0);
    QCOMPARE(read, (QStringList{"攻撃側の城", "攻撃側", "攻撃側の兵", "守備側の城", "守備側", "守備側の兵", "残った兵、羽柴秀吉"}));
  }

  // With a screen reader listening, the first round waits until the opening
  // has been said, and the closing pause until the result has; a key hurries
  // the battle as ever. Without one, the pace is the window's own.
  void aListenerHearsEachSentenceOut_data() {
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("key");
    QTest::newRow("no screen reader") << false << false;
    QTest::newRow("a screen reader") << true << false;
    QTest::newRow("a screen reader and a key") << true << true;
  }
  void aListenerHearsEachSentenceOut() {
    QFETCH(bool, listening);
    QFETCH(bool, key);
    ui::AssumeScreenReaderForTests(listening ? 1 : 0);
    PrepareLongBattle();
    Open();
    const int opening = static_cast<int>(form_->accessibleDescription().size()) * 120;
    QCOMPARE(form_->Listening->isActive(), listening);
    QCOMPARE(form_->Timer1->isActive(), !listening);
    if (listening) {
      QCOMPARE(form_->Listening->interval(), opening);
      QVERIFY(form_->Listening->isSingleShot());
    }
    if (key) {
      QTest::keyClick(form_.get(), Qt::Key_Space);
      QVERIFY(!form_->Listening->isActive());
      QVERIFY(form_->Timer1->isActive());
      QCOMPARE(form_->Timer1->interval(), 1);
    }
    while (form_->Timer1->interval() < 100) form_->BattleRound();
    auto* line = form_->findChild<QLabel*>(QStringLiteral("ResultLine"));
    QVERIFY(line);
    // The closing pause is the window's own; then the window stays while the
    // rest of the result is said, and a key closes it at once.
    QCOMPARE(form_->Timer1->interval(), 1000);
    const std::size_t used = random_.Used();
    form_->BattleRound();
    QCOMPARE(random_.Used(), used);  // no round more
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(form_->isVisible(), listening);
    if (listening) {
      QVERIFY(form_->Listening->isActive());
      QCOMPARE(form_->Listening->interval(), static_cast<int>(line->accessibleName().size()) * 120 - 1000);
      QTest::keyClick(form_->focusWidget(), Qt::Key_Return);
      QVERIFY(!form_->isVisible());
      QCOMPARE(random_.Used(), used);
    }
    ui::AssumeScreenReaderForTests(-1);
  }

  // The counts are read as they stand whenever a screen reader asks, though
  // their changes are not announced round by round (the test on the real
  // accessibility bus counts the events of a battle).
  void theCountsAreReadAsTheyStand() {
    PrepareLongBattle();
    Open();
    QAccessibleInterface* attacker = QAccessible::queryAccessibleInterface(form_->Label5);
    QAccessibleInterface* defender = QAccessible::queryAccessibleInterface(form_->Label6);
    QCOMPARE(attacker->text(QAccessible::Name), QStringLiteral("攻撃側の兵 5000"));
    QCOMPARE(defender->text(QAccessible::Name), QStringLiteral("守備側の兵 300"));
    form_->BattleRound();
    form_->BattleRound();
    QCOMPARE(attacker->text(QAccessible::Name), QStringLiteral("攻撃側の兵 ") + Shown(Attacker()));
    QCOMPARE(defender->text(QAccessible::Name), QStringLiteral("守備側の兵 ") + Shown(Defender()));
    QVERIFY(Attacker() < 5000 || Defender() < 300);
    while (form_->Timer1->interval() < 1000) form_->BattleRound();
    QCOMPARE(attacker->text(QAccessible::Name), QStringLiteral("攻撃側の兵 ") + Shown(twin_->Attacker()));
    QCOMPARE(defender->text(QAccessible::Name), QStringLiteral("守備側の兵 ") + Shown(twin_->Defender()));
    // The label's own name stays the caption: Qt sends no event when the
    // text of a label with a name changes.
    QCOMPARE(form_->Label5->accessibleName(), QStringLiteral("攻撃側の兵"));
  }

  // A whole battle, from the window's making to its closing, as a screen
  // reader is told of it: the window, its six labels and the result line
  // that takes the focus at the end are shown and hidden once each, and they
  // alone send anything; the frames and bars are never shown, hidden or
  // named to it.
  void aScreenReaderIsToldNothingOfTheFramesAndBars() {
    test::AccessibleEventLog log;
    PrepareLongBattle();
    Open();
    for (int tick = 0; tick < 1000 && form_->isVisible(); ++tick) form_->BattleRound();
    QVERIFY(!form_->isVisible());

    const QObject* result = form_->findChild<QLabel*>(QStringLiteral("ResultLine"));
    QVERIFY(result);
    const QList<const QObject*> readable = {form_.get(),   form_->Label1, form_->Label2, form_->Label3,
                                            form_->Label4, form_->Label5, form_->Label6, result};
    qInfo("%d events in all", static_cast<int>(log.Sent().size()));
    for (const QObject* shape : std::initializer_list<const QObject*>{form_->Shape1, form_->Shape2,
                                                                    form_->Shape3, form_->Shape4}) {
      QVERIFY2(log.From(shape).isEmpty(), qPrintable(log.From(shape).join(u'\n')));
    }
    for (const test::SentEvent& event : log.Sent()) QVERIFY(readable.contains(event.object));
    for (QAccessible::Event type : {QAccessible::ObjectShow, QAccessible::ObjectHide}) {
      const QList<const QObject*> objects = log.ObjectsOf(type);
      QCOMPARE(QSet<const QObject*>(objects.begin(), objects.end()),
               QSet<const QObject*>(readable.begin(), readable.end()));
      QCOMPARE(log.Count(type), readable.size());
    }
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
    Draws({0.0, 0.8, 0.9});
    twin_->Open();
    QVERIFY(!twin_->Round());
    form_->OpeningStep();
    form_->BattleRound();
    CheckAgainstTwin();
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
    Draws({0.0});
    twin_->Open();
    for (int i = 0; i < 80; ++i) Draws({0.3, 0.2});
    const int rounds = twin_->ToTheEnd();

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
    QCOMPARE(form_->CurrentBattle().RoundCount(), rounds);
    CheckAgainstTwin();
    QVERIFY(Attacker() < 5000 && Defender() < 3000);
  }
};

QTEST_MAIN(FormSensouTest)
#include "test_form_sensou.moc"
