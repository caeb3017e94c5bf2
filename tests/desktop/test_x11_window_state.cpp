// The battle and end windows stay with the main window and out of the
// taskbar and the pager on X11: read back from the X server, each shown
// window names the main window in WM_TRANSIENT_FOR, and its _NET_WM_STATE
// holds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER next to the
// states Qt sets itself; the main window has none of these. Runs on the xcb platform
// (under the private X server that the test command starts); elsewhere it
// skips. A battle opened while the main window is off the screen is fought
// unseen.

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "battle.h"
#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "game.h"
#include "modal.h"
#include "module1.h"
#include "picture_label.h"
#include "random.h"

using namespace orvanta;

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The names of the atoms in one of the window's atom-list properties, as the
// X server holds them.
QStringList AtomNames(QWidget* window, const char* property) {
  xcb_connection_t* c = Connection();
  QStringList names;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), Atom(property), XCB_ATOM_ATOM, 0, 1024),
      nullptr);
  if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i) {
      xcb_get_atom_name_reply_t* name = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
      if (name) {
        names << QString::fromLatin1(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name));
      }
      std::free(name);
    }
  }
  std::free(reply);
  return names;
}

// The window's _NET_WM_STATE and _NET_WM_WINDOW_TYPE atoms.
QStringList NetWmState(QWidget* window) { return AtomNames(window, "_NET_WM_STATE"); }
QStringList WindowTypes(QWidget* window) { return AtomNames(window, "_NET_WM_WINDOW_TYPE"); }

// The window that the window's WM_TRANSIENT_FOR names, or 0.
xcb_window_t TransientFor(QWidget* window) {
  xcb_connection_t* c = Connection();
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c,
      xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                       XCB_ATOM_WINDOW, 0, 1),
      nullptr);
  xcb_window_t owner = 0;
  if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
    owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return owner;
}

// Shows the window as the game shows it (application-modal, so Qt adds its
// own modal state) and waits until the X server has mapped it.
bool ShowModal(QWidget* window) {
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  return QTest::qWaitForWindowExposed(window);
}

}  // namespace

class X11WindowStateTest : public QObject {
  Q_OBJECT

 private:
  Module1 state_;
  ScriptedRandom random_;
  std::unique_ptr<ui::Form1> main_;
  std::unique_ptr<Game> game_;

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) QSKIP("needs the X11 (xcb) platform");
    QVERIFY(Connection() != nullptr);
    main_ = std::make_unique<ui::Form1>();
    game_ = std::make_unique<Game>(state_, random_, *main_);
    main_->Start(*game_);
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  }
  void cleanupTestCase() {
    game_.reset();
    main_.reset();
  }

  void mainWindowStaysInTheTaskbar() {
    QCOMPARE(TransientFor(main_.get()), xcb_window_t{0});
    const QStringList states = NetWmState(main_.get());
    QVERIFY2(!states.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(states.join(' ')));
    QVERIFY2(!states.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(states.join(' ')));
  }

  void battleWindowIsOutOfTaskbarAndPager() {
    state_.CurrentProvince = 9;
    state_.TargetProvince = 1;
    state_.Soldiers[9] = 4500;
    state_.Soldiers[1] = 1000;
    Battle fight(state_, random_);
    ui::FormSensou battle(fight, main_.get());
    QVERIFY(ShowModal(&battle));
    const QStringList states = NetWmState(&battle);
    QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(states.join(' ')));
    QVERIFY2(states.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(states.join(' ')));
    // Qt's own state is kept beside ours.
    QVERIFY2(states.contains("_NET_WM_STATE_MODAL"), qPrintable(states.join(' ')));
    // It belongs to the main window, and keeps the place it asked for.
    QCOMPARE(TransientFor(&battle), static_cast<xcb_window_t>(main_->winId()));
    // A utility window: window managers keep the place it asks for.
    QCOMPARE(WindowTypes(&battle), QStringList{"_NET_WM_WINDOW_TYPE_UTILITY"});
    QCOMPARE(battle.windowTitle(), QStringLiteral("合戦"));
    battle.hide();
  }

  void endWindowIsOutOfTaskbarAndPager() {
    ui::FormEnd end(main_.get());
    end.ShowResult(Outcome::Victory, QStringLiteral("1600\r\n羽柴秀吉は天下人となりました"));
    QVERIFY(ShowModal(&end));
    const QStringList states = NetWmState(&end);
    QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(states.join(' ')));
    QVERIFY2(states.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(states.join(' ')));
    QVERIFY2(states.contains("_NET_WM_STATE_MODAL"), qPrintable(states.join(' ')));
    QCOMPARE(TransientFor(&end), static_cast<xcb_window_t>(main_->winId()));
    QCOMPARE(WindowTypes(&end), QStringList{"_NET_WM_WINDOW_TYPE_UTILITY"});
    end.Timer1->stop();
    end.hide();
  }

  // A main window that the window manager takes off the screen without a
  // minimized state (as Wayland compositors do: Qt only learns that the
  // window is no longer exposed) has its battle fought at once, unseen,
  // to its end by the rules.
  void battleOfAMainWindowOffTheScreenIsFoughtUnseen() {
    xcb_connection_t* c = Connection();
    const auto mainId = static_cast<xcb_window_t>(main_->winId());
    xcb_unmap_window(c, mainId);
    xcb_flush(c);
    QTRY_VERIFY(!main_->windowHandle()->isExposed());
    QVERIFY(!main_->isMinimized());
    QVERIFY(main_->isVisible());

    state_.CurrentProvince = 9;
    state_.TargetProvince = 1;
    state_.Soldiers[9] = 4500;
    state_.Soldiers[1] = 1000;
    EngineRandom random(7);
    Battle fight(state_, random);
    ui::FormSensou battle(fight, main_.get());
    int shown = 0;
    // Were the window shown, the battle's modal loop would run: end it at once.
    ui::ModalSeam::SetAnswerer([&](QDialog* window) {
      ++shown;
      window->close();
    });
    battle.Fight();
    ui::ModalSeam::SetAnswerer({});
    QCOMPARE(shown, 0);
    QVERIFY(!battle.isVisible());
    QVERIFY(!battle.Timer1->isActive());
    // Fought to the rules' stop: a side without troops, or past the round limit.
    QVERIFY(fight.RoundCount() > 0);
    QVERIFY(fight.AttackerStrength() == 0 || fight.DefenderStrength() == 0 ||
            fight.RoundCount() > fight.RoundLimit());

    xcb_map_window(c, mainId);
    xcb_flush(c);
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  }

  void theMainWindowsControlsStayDrawnByQt() {
    // Run after the battle and end windows were shown: asking for their
    // states must not turn the main window's controls into native windows,
    // over which the link highlight's raster operation could not draw.
    QCOMPARE(main_->ImageMap->internalWinId(), WId(0));
    QCOMPARE(main_->Command2[0]->internalWinId(), WId(0));
    QCOMPARE(main_->Image1[0]->internalWinId(), WId(0));
  }
};

QTEST_MAIN(X11WindowStateTest)
#include "test_x11_window_state.moc"
