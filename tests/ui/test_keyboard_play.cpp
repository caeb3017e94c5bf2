// Keyboard play on the main window: the focus order (castles west to east,
// the commands, the links), the first key showing the focus and doing
// nothing else, Space and Enter pressing the focused control, the arrow keys
// within the commands' columns and across the map, the focus frame drawn for
// keyboard players only, where the focus waits when a turn of the player
// begins (after key presses and after mouse clicks), the focus leaving
// controls that are disabled, and a whole game from the opening to the end
// window played by keys and clicks.

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <random>

#include "focus_frame.h"
#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "game.h"
#include "links.h"
#include "module1.h"
#include "picture_label.h"
#include "playthrough.h"
#include "random.h"
#include "screen.h"
#include "started_window.h"
#include "ui_test_support.h"

using namespace orvanta;
using orvanta::ui::Form1;

namespace {

// Castle captions from west to east along the archipelago.
const QStringList kWestToEast = {"肥前", "薩摩", "豊後", "安芸", "土佐", "姫路", "京",
                                 "北ノ庄", "岐阜", "浜松", "春日山", "小田原", "常陸", "米沢"};

// Where a key typed now would go: the focus of the active window.
QWidget* KeyTarget(QWidget* window) {
  QWidget* focus = window->focusWidget();
  return focus ? focus : window;
}

// A name for a control of the main window, for the focus order.
QString NameOf(Form1& form, QWidget* widget) {
  if (widget == form.Image1[0]) return QStringLiteral("help");
  if (widget == form.Image1[1]) return QStringLiteral("home");
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  return widget == &form ? QStringLiteral("window") : QStringLiteral("?");
}

// How many pixels of a widget's image differ from another image of it.
int PixelsChanged(const QImage& a, const QImage& b) {
  int changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  }
  return changed;
}

// Receives link requests in place of the desktop's handler.
class LinkCatcher : public QObject {
  Q_OBJECT
 public:
  LinkCatcher() {
    for (const char* scheme : {"file", "http", "https"}) {
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Catch");
    }
  }
  ~LinkCatcher() override {
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  QList<QUrl> urls;
 public slots:
  void Catch(const QUrl& url) { urls.append(url); }
};

}  // namespace

Q_DECLARE_METATYPE(Qt::Key)

class KeyboardPlayTest : public QObject {
  Q_OBJECT

 private:
  Module1 state_;
  ScriptedRandom random_;
  std::unique_ptr<test::StartedWindow<>> form_;

  QWidget* Focus() { return form_->focusWidget(); }

  // Presses Tab (or Shift+Tab) and names where the focus went, n times.
  QStringList Tabs(int n, bool back = false) {
    QStringList visited;
    for (int k = 0; k < n; ++k) {
      QTest::keyClick(KeyTarget(form_.get()), back ? Qt::Key_Backtab : Qt::Key_Tab);
      visited.append(NameOf(*form_, Focus()));
    }
    return visited;
  }

  // Whether the window draws the keyboard focus.
  bool FocusShown() { return form_->testAttribute(Qt::WA_KeyboardFocusChange); }

  // The first key of a keyboard player: it shows the focus where it is.
  void ShowTheFocus() {
    QWidget* before = Focus();
    QTest::keyClick(KeyTarget(form_.get()), Qt::Key_Tab);
    QVERIFY(FocusShown());
    QCOMPARE(Focus(), before);
  }

  // Tabs forward until the focus is on target; false if it never gets there.
  bool TabTo(QWidget* target) {
    for (int k = 0; k < 30 && Focus() != target; ++k) QTest::keyClick(KeyTarget(form_.get()), Qt::Key_Tab);
    return Focus() == target;
  }

  // The player chooses 浜松 (house 3) by mouse, and the first pick is 浜松:
  // a turn of the player's with every command and both neighbours enabled.
  void StartThePlayersTurn() {
    test::ModalAnswerer answerer;
    random_.Add({0.15});
    QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    QVERIFY(!form_->Timer1->isActive());
    // A window manager gives the focus back to the window when the box closes.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCoreApplication::processEvents();  // the focus is placed once the turn has settled
  }

 private slots:
  void init() {
    state_ = Module1{};
    random_ = ScriptedRandom{};
    form_ = std::make_unique<test::StartedWindow<>>(state_, random_);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void focusOrderFollowsTheMap() {
    // Before the choice the commands are disabled and Tab passes them by.
    QCOMPARE(NameOf(*form_, Focus()), QStringLiteral("肥前"));
    ShowTheFocus();
    QStringList expected = kWestToEast.mid(1) + QStringList{"home", "help", "肥前"};
    QCOMPARE(Tabs(16), expected);
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(Tabs(16, true), expected.mid(1) + QStringList{"肥前"});
  }

  void focusOrderOnThePlayersTurn() {
    StartThePlayersTurn();
    // The turn puts the focus on the first command; on from there the links,
    // then the enabled castles (浜松's neighbours 岐阜 and 小田原), west to east.
    QCOMPARE(NameOf(*form_, Focus()), QStringLiteral("開　墾"));
    ShowTheFocus();
    QCOMPARE(Tabs(12), (QStringList{"町　造", "兵　雇", "訓　練", "鉄　砲", "米　購", "領　視", "パ　ス", "home", "help",
                                   "岐阜", "小田原", "開　墾"}));
  }

  void spaceAndEnterPressTheFocusedControl_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter (keypad)") << Qt::Key_Enter;
  }
  void spaceAndEnterPressTheFocusedControl() {
    QFETCH(Qt::Key, key);
    LinkCatcher links;
    // The links.
    QVERIFY(TabTo(form_->Image1[1]));
    QTest::keyClick(Focus(), key);
    QVERIFY(TabTo(form_->Image1[0]));
    QTest::keyClick(Focus(), key);
    QCOMPARE(links.urls, (QList<QUrl>{ui::HomePageUrl(), ui::HelpPageUrl()}));

    // A castle chooses the house.
    test::ModalAnswerer answerer;
    random_.Add({0.15});  // the first pick: 浜松, the player's
    QVERIFY(TabTo(form_->Command2[2]));
    QTest::keyClick(Focus(), key);
    QCOMPARE(answerer.messages, QStringList{QStringLiteral("あなたは徳川家康となって天下をめざして下さい")});

    // A command: pass, and the next turn is the computer's.
    QCoreApplication::processEvents();
    QSignalSpy pass(form_->Command1[7], &QPushButton::clicked);
    QVERIFY(TabTo(form_->Command1[7]));
    random_.Add({0.0});  // the next pick: 京
    QTest::keyClick(Focus(), key);
    QCOMPARE(pass.count(), 1);
    QCOMPARE(state_.CurrentProvince, 1);
    form_->Timer1->stop();
  }

  void mouseClicksGiveNoFocus() {
    // The window opens with the focus on its first control, 肥前.
    QCOMPARE(Focus(), form_->Command2[12]);
    LinkCatcher links;
    QTest::mouseClick(form_->Image1[0], Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(links.urls.size(), 1);
    QCOMPARE(Focus(), form_->Command2[12]);
    QWidget* focusWhenChosen = nullptr;
    ui::ModalSeam::SetAnswerer([&](QDialog* box) {
      focusWhenChosen = Focus();
      box->accept();
    });
    random_.Add({0.15});
    QTest::mouseClick(form_->Command2[2], Qt::LeftButton);
    ui::ModalSeam::SetAnswerer({});
    QCOMPARE(state_.PlayerDaimyo, 3);
    QCOMPARE(focusWhenChosen, form_->Command2[12]);
  }

  void theFocusIsDrawnForKeyboardPlayersOnly_data() {
    QTest::addColumn<int>("control");  // 0 a castle, 1 a command, 2 a link
    QTest::newRow("castle") << 0;
    QTest::newRow("command") << 1;
    QTest::newRow("link") << 2;
  }
  void theFocusIsDrawnForKeyboardPlayersOnly() {
    QFETCH(int, control);
    // Every control enabled, as no turn has them all, so each can be focused.
    LegalMoves all;
    all.castles.fill(true);
    all.commands.fill(true);
    form_->ShowLegalMoves(all);
    QWidget* widget = control == 0 ? static_cast<QWidget*>(form_->Command2[0])
                      : control == 1 ? static_cast<QWidget*>(form_->Command1[0])
                                     : static_cast<QWidget*>(form_->Image1[0]);
    const QImage plain = widget->grab().toImage();
    // Focused without the keyboard (as the window's first control is when it
    // opens): nothing is drawn.
    widget->setFocus(Qt::OtherFocusReason);
    QVERIFY(widget->hasFocus());
    QCOMPARE(PixelsChanged(widget->grab().toImage(), plain), 0);

    // Once a key has been pressed, the focused control shows a dotted frame
    // inside its edge: alternate pixels of the window's text colour along a
    // ring a few pixels in.
    QTest::keyClick(Focus(), Qt::Key_Tab);
    widget->setFocus(Qt::OtherFocusReason);
    const QImage focused = widget->grab().toImage();
    QVERIFY(PixelsChanged(focused, plain) > widget->width() / 2 + widget->height() / 2);
    int darkOnRing = 0;
    for (int inset = 1; inset <= 4; ++inset) {
      int dark = 0;
      for (int x = inset; x < widget->width() - inset; ++x) dark += qGray(focused.pixel(x, inset)) < 64;
      darkOnRing = std::max(darkOnRing, dark);
    }
    QVERIFY2(darkOnRing >= (widget->width() - 8) / 2 - 2, qPrintable(QString::number(darkOnRing)));

    // Elsewhere, the control is drawn as before.
    QTest::keyClick(Focus(), Qt::Key_Tab);
    QVERIFY(!widget->hasFocus());
    QCOMPARE(PixelsChanged(widget->grab().toImage(), plain), 0);
  }

  void theFirstKeyOnlyShowsTheFocus_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter (keypad)") << Qt::Key_Enter;
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab;
    QTest::newRow("Right") << Qt::Key_Right;
    QTest::newRow("a letter") << Qt::Key_A;
  }
  void theFirstKeyOnlyShowsTheFocus() {
    QFETCH(Qt::Key, key);
    test::ModalAnswerer answerer;
    // The window opens with the focus on its first control, 肥前, unseen.
    QWidget* hizen = form_->Command2[12];
    QCOMPARE(Focus(), hizen);
    QVERIFY(!FocusShown());
    const QImage unseen = hizen->grab().toImage();
    // A modifier alone shows nothing.
    QTest::keyClick(KeyTarget(form_.get()), Qt::Key_Shift);
    QVERIFY(!FocusShown());

    // The first key shows the frame on 肥前 and neither moves nor presses.
    QTest::keyClick(KeyTarget(form_.get()), key);
    QVERIFY(FocusShown());
    QCOMPARE(Focus(), hizen);
    QVERIFY(PixelsChanged(hizen->grab().toImage(), unseen) > 0);
    QCOMPARE(state_.PlayerDaimyo, 0);
    QVERIFY(answerer.messages.isEmpty());

    // From now on Enter chooses the house the frame is on, and the first
    // turn's focus on 開墾 is drawn too.
    random_.Add({0.9});  // the first pick: 肥前, the player's
    QTest::keyClick(KeyTarget(form_.get()), Qt::Key_Return);
    QCOMPARE(state_.PlayerDaimyo, 13);
    QCOMPARE(answerer.messages.size(), 1);
    // A window manager gives the focus back to the window when the box closes.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCoreApplication::processEvents();
    QCOMPARE(Focus(), form_->Command1[0]);
    QVERIFY(ui::ShowsKeyboardFocus(form_->Command1[0]));
  }

  // Where the focus waits when the player's next province comes up, after a
  // command pressed by key or by mouse. 京 is the player's too, and it acts
  // right after 浜松.
  void theFocusWaitsOnTheCommandPressedLast_data() {
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<bool>("shown");        // a key was pressed before
    QTest::addColumn<int>("pressed");       // the command pressed on 浜松's turn
    QTest::addColumn<bool>("nextHasGold");  // 京 has gold: every command offered
    QTest::addColumn<int>("expected");      // the command with the focus on 京's turn
    QTest::newRow("key, offered again") << false << true << 2 << true << 2;
    QTest::newRow("mouse, offered again") << true << true << 2 << true << 2;
    QTest::newRow("mouse, no key pressed yet") << true << false << 5 << true << 5;
    QTest::newRow("key, not offered: first command offered") << false << true << 4 << false << 6;
    QTest::newRow("mouse, not offered: first command offered") << true << true << 1 << false << 6;
    QTest::newRow("key, pass offered again") << false << true << 7 << false << 7;
    QTest::newRow("mouse, inspection offered again") << true << true << 6 << false << 6;
  }
  void theFocusWaitsOnTheCommandPressedLast() {
    QFETCH(bool, byMouse);
    QFETCH(bool, shown);
    QFETCH(int, pressed);
    QFETCH(bool, nextHasGold);
    QFETCH(int, expected);
    state_.Owner[1] = 3;
    if (!nextHasGold) state_.Gold[1] = 0;
    StartThePlayersTurn();
    QCOMPARE(state_.CurrentProvince, 3);
    if (shown) {
      ShowTheFocus();
      // The keyboard player looks at the help link first; the press below
      // still brings the focus back to the commands.
      QVERIFY(TabTo(form_->Image1[0]));
    }
    test::ModalAnswerer answerer;
    random_.Add({0.0, 0.0});  // the command's own draw, if any, and the next pick: 京
    QPushButton* command = form_->Command1[pressed];
    if (byMouse) {
      QTest::mouseClick(command, Qt::LeftButton);
    } else {
      QVERIFY(TabTo(command));
      QTest::keyClick(command, Qt::Key_Space);
    }
    QCOMPARE(state_.CurrentProvince, 1);
    // A focus already on that command rests on the window for a moment and
    // comes back, so that a screen reader hears the new turn on it.
    QTRY_COMPARE(form_->Command1[expected]->accessibleDescription(), QStringLiteral("京 徳川家康の戦略"));
    QTRY_COMPARE(Focus(), form_->Command1[expected]);
    QCOMPARE(FocusShown(), shown);
    if (!shown) {
      // A player who only clicked sees it with the first key.
      QTest::keyClick(KeyTarget(form_.get()), Qt::Key_Space);
      QCOMPARE(Focus(), form_->Command1[expected]);
      QVERIFY(ui::ShowsKeyboardFocus(form_->Command1[expected]));
      QCOMPARE(state_.CurrentProvince, 1);  // and nothing was pressed
    }
  }

  // Whatever the player did with the keys while the computer played, the
  // player's next turn starts on the command pressed last.
  void thePlayersTurnStartsOnTheCommandPressedLast_data() {
    QTest::addColumn<QList<int>>("keys");  // pressed while the computer plays
    QTest::newRow("Tab to the home-page link") << QList<int>{Qt::Key_Tab};
    QTest::newRow("Shift+Tab to the help link") << QList<int>{Qt::Key_Backtab};
    QTest::newRow("Tab twice: the help link") << QList<int>{Qt::Key_Tab, Qt::Key_Tab};
    QTest::newRow("an arrow on the window") << QList<int>{Qt::Key_Right};
    QTest::newRow("nothing") << QList<int>{};
  }
  void thePlayersTurnStartsOnTheCommandPressedLast() {
    QFETCH(QList<int>, keys);
    StartThePlayersTurn();
    ShowTheFocus();
    QVERIFY(TabTo(form_->Command1[7]));
    // パス is pressed, and 京, a computer's, comes up: every control is
    // disabled but the links. Its clock is held, the turns are played below.
    random_.Add({0.0});
    QTest::keyClick(Focus(), Qt::Key_Return);
    QCOMPARE(state_.CurrentProvince, 1);
    form_->Timer1->stop();
    QCoreApplication::processEvents();
    QCOMPARE(Focus(), form_.get());
    for (int key : keys) QTest::keyClick(KeyTarget(form_.get()), static_cast<Qt::Key>(key));
    if (!keys.isEmpty() && keys.first() != Qt::Key_Right) {
      QVERIFY(Focus() == form_->Image1[0] || Focus() == form_->Image1[1]);
    }
    LegalMoves turn;
    turn.commands.fill(true);
    turn.castles[2] = true;
    form_->ShowLegalMoves(turn);
    form_->AnnounceTurn(U"1583年 春、浜松 徳川家康の戦略");
    QTRY_COMPARE(form_->Command1[7]->accessibleDescription(), QStringLiteral("1583年 春、浜松 徳川家康の戦略"));
    QTRY_COMPARE(Focus(), form_->Command1[7]);
    // Enter now passes, and does not open a link.
    LinkCatcher links;
    QTest::keyClick(Focus(), Qt::Key_Return);
    QVERIFY(links.urls.isEmpty());
  }

  // The announcement is heard once: the description goes when the focus does.
  void theTurnsAnnouncementLeavesWithTheFocus() {
    StartThePlayersTurn();
    QWidget* landed = Focus();
    QVERIFY(landed == form_->Command1[0]);
    QCOMPARE(landed->accessibleDescription(), QStringLiteral("1582年 夏、浜松 徳川家康の戦略"));
    ShowTheFocus();
    QTest::keyClick(Focus(), Qt::Key_Tab);
    QCOMPARE(landed->accessibleDescription(), QString());
    QCOMPARE(Focus()->accessibleDescription(), QString());
  }

  // S reads the status panel on the control that has the focus, which keeps
  // its own description once the focus moves on.
  void sReadsTheStatusPanelWhereTheFocusIs() {
    StartThePlayersTurn();
    ShowTheFocus();
    QPushButton* gifu = form_->Command2[1];
    QVERIFY(TabTo(gifu));
    const QString own = gifu->accessibleDescription();
    QVERIFY(!own.isEmpty());
    QTest::keyClick(gifu, Qt::Key_S);
    QTRY_COMPARE(Focus(), gifu);
    const QString reading = gifu->accessibleDescription();
    QVERIFY2(reading.startsWith(QStringLiteral("国の状況。城 浜松、大名 徳川家康、石高 ")), qPrintable(reading));
    QVERIFY2(reading.contains(QStringLiteral("、鉄砲 ")) && reading.contains(QStringLiteral("、訓練 ")), qPrintable(reading));
    QCOMPARE(state_.CurrentProvince, 3);  // nothing was pressed
    QTest::keyClick(gifu, Qt::Key_Tab);
    QCOMPARE(gifu->accessibleDescription(), own);
  }

  void arrowKeysMoveWithinTheGrids_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("disabled");  // a button not offered, if any
    QTest::addColumn<QString>("expected");
    // The commands: two columns of four.
    QTest::newRow("町造 right") << "町　造" << Qt::Key_Right << "" << "米　購";
    QTest::newRow("米購 left") << "米　購" << Qt::Key_Left << "" << "町　造";
    QTest::newRow("開墾 down") << "開　墾" << Qt::Key_Down << "" << "町　造";
    QTest::newRow("パス up") << "パ　ス" << Qt::Key_Up << "" << "領　視";
    QTest::newRow("訓練 down: bottom row") << "訓　練" << Qt::Key_Down << "" << "訓　練";
    QTest::newRow("開墾 left: left column") << "開　墾" << Qt::Key_Left << "" << "開　墾";
    QTest::newRow("鉄砲 right: right column") << "鉄　砲" << Qt::Key_Right << "" << "鉄　砲";
    QTest::newRow("町造 down past a disabled 兵雇") << "町　造" << Qt::Key_Down << "兵　雇" << "訓　練";
    QTest::newRow("町造 right, 米購 disabled: stays") << "町　造" << Qt::Key_Right << "米　購" << "町　造";
    // The castles: the nearest in that direction on the map.
    QTest::newRow("京 right") << "京" << Qt::Key_Right << "" << "岐阜";
    QTest::newRow("京 left") << "京" << Qt::Key_Left << "" << "姫路";
    QTest::newRow("京 up") << "京" << Qt::Key_Up << "" << "北ノ庄";
    QTest::newRow("浜松 right") << "浜松" << Qt::Key_Right << "" << "小田原";
    QTest::newRow("肥前 right") << "肥前" << Qt::Key_Right << "" << "豊後";
    QTest::newRow("肥前 left: westmost") << "肥前" << Qt::Key_Left << "" << "肥前";
    QTest::newRow("米沢 right: eastmost") << "米沢" << Qt::Key_Right << "" << "米沢";
    QTest::newRow("京 right, 岐阜 disabled") << "京" << Qt::Key_Right << "岐阜" << "春日山";
  }
  void arrowKeysMoveWithinTheGrids() {
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, disabled);
    QFETCH(QString, expected);
    LegalMoves all;
    all.castles.fill(true);
    all.castles[0] = false;
    all.commands.fill(true);
    form_->ShowLegalMoves(all);
    QPushButton* start = nullptr;
    for (QPushButton* button : form_->Command1) {
      if (button->text() == from) start = button;
      if (button->text() == disabled) button->setEnabled(false);
    }
    for (QPushButton* button : form_->Command2) {
      if (button->text() == from) start = button;
      if (button->text() == disabled) button->setEnabled(false);
    }
    QVERIFY(start);
    QCoreApplication::processEvents();
    ShowTheFocus();
    start->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(start, key);
    QCOMPARE(NameOf(*form_, Focus()), expected);
  }

  void onTheMapAnArrowFindsTheNearestCastleOnThatSide() {
    // 浜松's turn: only its neighbours 岐阜 and 小田原 are offered. From 岐阜,
    // no castle lies straight below; 小田原 lies below and to the right.
    StartThePlayersTurn();
    ShowTheFocus();
    QVERIFY(TabTo(form_->Command2[1]));
    QTest::keyClick(Focus(), Qt::Key_Down);
    QCOMPARE(Focus(), form_->Command2[4]);
    QTest::keyClick(Focus(), Qt::Key_Up);
    QCOMPARE(Focus(), form_->Command2[1]);
    // Arrows never leave the map for the commands, nor the links for anything.
    QTest::keyClick(Focus(), Qt::Key_Left);
    QCOMPARE(Focus(), form_->Command2[1]);
    QVERIFY(TabTo(form_->Image1[1]));
    QTest::keyClick(Focus(), Qt::Key_Right);
    QCOMPARE(Focus(), form_->Image1[1]);
  }

  void theFocusLeavesADisabledControl() {
    StartThePlayersTurn();
    ShowTheFocus();
    QTest::keyClick(Focus(), Qt::Key_Tab);
    QCOMPARE(Focus(), form_->Command1[1]);
    // The turn passes to the computer: every command and castle is disabled.
    // The focus rests on the window, not on the next control Qt would pick.
    form_->ShowLegalMoves(LegalMoves{});
    QCoreApplication::processEvents();
    QCOMPARE(Focus(), form_.get());
    // Back to the player with no gold: the first command offered takes it.
    LegalMoves noGold;
    noGold.commands[6] = noGold.commands[7] = true;
    noGold.castles[2] = true;
    form_->ShowLegalMoves(noGold);
    QCoreApplication::processEvents();
    QCOMPARE(Focus(), form_->Command1[6]);
    // A focused castle that is disabled hands the focus on the same way.
    QVERIFY(TabTo(form_->Command2[1]));
    noGold.castles[2] = false;
    form_->ShowLegalMoves(noGold);
    QCoreApplication::processEvents();
    QCOMPARE(Focus(), form_->Command1[6]);
    // The same while a box is open over the window.
    QVERIFY(TabTo(form_->Command1[7]));
    bool movedWhileOpen = false;
    ui::ModalSeam::SetAnswerer([&](QDialog* box) {
      LegalMoves inspectOnly;
      inspectOnly.commands[6] = true;
      form_->ShowLegalMoves(inspectOnly);
      QCoreApplication::processEvents();
      movedWhileOpen = Focus() == form_->Command1[6];
      box->accept();
    });
    ui::ShowGameMessage(form_.get(), QStringLiteral("テスト"));
    ui::ModalSeam::SetAnswerer({});
    QVERIFY(movedWhileOpen);
  }

  void afterACastleTheFocusGoesToTheCommands() {
    // 京 and 岐阜 are the player's (house 3) besides 浜松: 浜松 reinforces 岐阜,
    // then 京 acts, and 岐阜 is still offered to it.
    state_.Owner[1] = state_.Owner[2] = 3;
    StartThePlayersTurn();
    QVERIFY(TabTo(form_->Command2[1]));
    random_.Add({0.0});  // the next pick: 京
    QTest::keyClick(Focus(), Qt::Key_Return);
    QCOMPARE(state_.CurrentProvince, 1);
    QVERIFY(form_->Command2[1]->isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(Focus(), form_->Command1[0]);
  }

  void enterAnswersAMessageBox() {
    bool closed = false;
    ui::ModalSeam::SetAnswerer([&](QDialog* box) {
      QTest::keyClick(KeyTarget(box), Qt::Key_Return);
      closed = !box->isVisible();
      if (!closed) box->done(0);  // so that a failure does not hang
    });
    ui::ShowGameMessage(form_.get(), QStringLiteral("テスト"));
    ui::ModalSeam::SetAnswerer({});
    QVERIFY(closed);
  }

  // A whole game by keys and some clicks: the house is chosen with Tab and
  // Space, the player's turns are played by Tab, Space and Enter on the
  // focused control (commands, reinforcements, the final attack) and now and
  // then by a click, and every turn checks where the focus waits;
  // message boxes are answered with Enter, battles hurried by a key; the end
  // window closes on its timer, whose tick the test delivers at once. The
  // position is prepared to end after a few seasons, as in the mouse-played
  // whole games.
  void aWholeGameByKeysAndClicks() {
    form_.reset();
    Module1 state;
    FixedSeedRandom random(11);
    std::mt19937_64 moves(11);
    QStringList broken;  // focus on a disabled control, or anywhere odd
    QStringList messages;
    int keyPresses = 0, battles = 0, playerMoves = 0, programEnds = 0, clicks = 0, turnsChecked = 0;
    QPushButton* lastCommand = nullptr;  // pressed last, by key or mouse
    QString endText;

    test::StartedWindow<test::WatchedForm1> form(
        state, random,
        [&] {
          QWidget* focus = form.focusWidget();
          if (focus && focus != &form && !focus->isEnabled()) broken.append("turn begins with focus on a disabled " + NameOf(form, focus));
        },
        [&] { ++programEnds; });
    form.Timer1->setInterval(1);
    for (QPushButton* command : form.Command1) {
      QObject::connect(command, &QPushButton::clicked, [&lastCommand, command] { lastCommand = command; });
    }
    QString lastPress;
    auto press = [&](QWidget* target, Qt::Key key) {
      lastPress = NameOf(form, target) + " " + QString::number(key) + " move " + QString::number(playerMoves);
      ++keyPresses;
      QTest::keyClick(target, key);
    };
    ui::ModalSeam::SetAnswerer([&](QDialog* window) {
      if (auto* box = qobject_cast<QMessageBox*>(window)) {
        messages.append(box->text());
        if (box->text().startsWith(QStringLiteral("あなたは"))) {
          // Near the end: house 9 holds every province but 薩摩, which
          // house 14 holds with no troops and no gold.
          for (int p = 1; p <= kProvinceCount; ++p) {
            state.Owner[p] = p == 14 ? 14 : 9;
            state.Soldiers[p] = p == 14 ? 0 : 50;
            state.Rice[p] = p == 14 ? 0 : 100;
          }
          state.Gold[14] = 0;
        }
        press(KeyTarget(box), Qt::Key_Return);
        if (box->isVisible()) {
          broken.append("Enter left a box open: " + box->text());
          box->done(0);
        }
      } else if (auto* battle = qobject_cast<ui::FormSensou*>(window)) {
        ++battles;
        press(battle, Qt::Key_Space);  // any key: rounds at full speed
        test::CutClosingPauseShort(battle);
      } else if (auto* end = qobject_cast<ui::FormEnd*>(window)) {
        endText = end->Label1->text();
        QMetaObject::invokeMethod(end->Timer1, "timeout");
      }
    });

    // The player's moves, made whenever the window waits for one. A window
    // manager gives the main window back the focus when a box closes; the
    // offscreen platform does not, so the test does. Like a person, the test
    // reacts a moment after what it sees: each move waits for the events
    // already posted, so the window has finished the turn's hand-over.
    QTimer player;
    player.setInterval(1);
    bool moveDue = false;
    std::function<void()> move;
    auto waiting = [&] {
      // On the player's turn the focus may rest on the window for a moment
      // before it lands (anew) on a command.
      return !QApplication::activeModalWidget() && !form.TheGame().TurnRunning() && !form.TheGame().Over() &&
             QApplication::activeWindow() == &form &&
             (state.GameStarted == 0 || (!form.Timer1->isActive() && form.focusWidget() != &form));
    };
    QObject::connect(&player, &QTimer::timeout, [&] {
      if (moveDue || QApplication::activeModalWidget() || form.TheGame().TurnRunning() || form.TheGame().Over()) return;
      if (QApplication::activeWindow() != &form) {
        form.activateWindow();
        return;
      }
      if (state.GameStarted == 1 && form.Timer1->isActive()) {
        // The computer's turn: nothing can be pressed, the focus rests on the window.
        if (form.focusWidget() != &form) broken.append("computer's turn with focus on " + NameOf(form, form.focusWidget()));
        return;
      }
      if (!waiting()) return;
      moveDue = true;
      QTimer::singleShot(0, &form, [&] {
        moveDue = false;
        if (waiting()) move();
      });
    });
    move = [&] {
      auto tabTo = [&](QWidget* target) {
        for (int k = 0; k < 30 && form.focusWidget() != target; ++k) press(KeyTarget(&form), Qt::Key_Tab);
        if (form.focusWidget() != target) broken.append("Tab never reached " + NameOf(form, target));
      };
      if (state.GameStarted == 0) {
        tabTo(form.Command2[8]);  // 姫路, 羽柴秀吉
        press(KeyTarget(&form), Qt::Key_Space);
        return;
      }
      ++playerMoves;
      // The focus waits on the command pressed last, by key or by mouse, if
      // it is offered, else on the first command offered; its frame shows.
      QPushButton* expected = lastCommand && lastCommand->isEnabled() ? lastCommand : nullptr;
      for (QPushButton* button : form.Command1) {
        if (!expected && button->isEnabled()) expected = button;
      }
      if (form.focusWidget() != expected || !ui::ShowsKeyboardFocus(expected)) {
        broken.append("the player's turn begins on " + NameOf(form, form.focusWidget()) + ", not " +
                      NameOf(form, expected) + ", after " + lastPress);
      }
      ++turnsChecked;
      // A few seasons of commands and reinforcements, then the attack on 薩摩.
      if (playerMoves > 40 && form.Command2[13]->isEnabled()) {
        tabTo(form.Command2[13]);
        press(KeyTarget(&form), Qt::Key_Return);
        return;
      }
      std::vector<QPushButton*> offered;
      for (QPushButton* button : form.Command1) {
        if (button->isEnabled()) offered.push_back(button);
      }
      for (QPushButton* castle : form.Command2) {
        if (castle->isEnabled() && castle != form.Command2[13]) offered.push_back(castle);
      }
      QPushButton* chosen = offered[moves() % offered.size()];
      if (moves() % 4 == 0) {
        // Now and then a click: the focus must follow it all the same.
        lastPress = NameOf(form, chosen) + " clicked, move " + QString::number(playerMoves);
        ++clicks;
        QTest::mouseClick(chosen, Qt::LeftButton);
        return;
      }
      tabTo(chosen);
      press(KeyTarget(&form), moves() % 2 ? Qt::Key_Space : Qt::Key_Return);
    };

    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    player.start();
    QTRY_VERIFY_WITH_TIMEOUT(programEnds > 0, 120000);
    ui::ModalSeam::SetAnswerer({});
    qInfo("%d moves of the player (%d by mouse), %d key presses, %d battles, %d message boxes", playerMoves,
          clicks, keyPresses, battles, static_cast<int>(messages.size()));

    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    QVERIFY(playerMoves > 0);
    QCOMPARE(turnsChecked, playerMoves);
    QVERIFY(clicks > 0);
    QVERIFY(battles > 0);
    QVERIFY(keyPresses > playerMoves);
    QCOMPARE(messages.first(), QStringLiteral("あなたは羽柴秀吉となって天下をめざして下さい"));
    QCOMPARE(ProvincesHeldBy(state, 9), 14);
    const QString name = QString::fromStdU32String(state.DaimyoName[9]);
    const QString year = QString::number(state.Year);
    QCOMPARE(messages.last(), year + name + QStringLiteral("は天下人となりました。おめでとうございます"));
    QCOMPARE(endText, year + '\n' + name + QStringLiteral("は天下人となりました\nおめでとうございます"));
    QCOMPARE(programEnds, 1);
  }
};

QTEST_MAIN(KeyboardPlayTest)
#include "test_keyboard_play.moc"
