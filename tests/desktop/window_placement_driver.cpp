// Opens the main window and a battle over it as the game does, on the
// platform the game itself would choose, and then finds both windows in a
// screenshot of the whole screen taken by the compositor. The test script
// that runs it takes the screenshot.
//
// Prints "platform NAME" and the QT_QPA_PLATFORM it leaves to the programs it
// starts, then "ready" once the battle window is up, and
// then reads the screenshot's path from its standard input. Prints where the
// two windows were found, and exits 0 when the battle window's centre lies on
// the main window's centre (within the half-height of a title bar), 1 when
// not, 2 when a window was not found in the picture.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "battle.h"
#include "form1.h"
#include "form_sensou.h"
#include "modal.h"
#include "module1.h"
#include "platform_choice.h"
#include "program.h"
#include "random.h"
#include "screen.h"

using namespace orvanta;

namespace {

const QRgb kCream = qRgb(255, 255, 192);
const QRgb kBlack = qRgb(0, 0, 0);

bool Same(QRgb a, QRgb b) { return (a & 0xffffff) == (b & 0xffffff); }

// The battle window in the screenshot: its one-pixel black outer frame of the
// window's size with the cream background just inside it.
std::optional<QPoint> FindBattle(const QImage& shot, QSize size) {
  for (int y = 0; y + size.height() <= shot.height(); ++y) {
    for (int x = 0; x + size.width() <= shot.width(); ++x) {
      const int right = x + size.width() - 1, bottom = y + size.height() - 1;
      if (!Same(shot.pixel(x, y), kBlack) || !Same(shot.pixel(right, bottom), kBlack) ||
          !Same(shot.pixel(x + 1, y + 1), kCream) || !Same(shot.pixel(right - 1, bottom - 1), kCream)) {
        continue;
      }
      bool frame = true;
      for (int i = x; frame && i <= right; ++i) frame = Same(shot.pixel(i, y), kBlack) && Same(shot.pixel(i, bottom), kBlack);
      for (int j = y; frame && j <= bottom; ++j) frame = Same(shot.pixel(x, j), kBlack) && Same(shot.pixel(right, j), kBlack);
      if (frame) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// Where a block of own's drawing matches the screenshot, given as the place
// of own's top-left corner.
std::optional<QPoint> FindBlock(const QImage& shot, const QImage& own, QRect block) {
  for (int y = 0; y + own.height() <= shot.height(); ++y) {
    for (int x = 0; x + own.width() <= shot.width(); ++x) {
      bool match = true;
      for (int j = block.top(); match && j <= block.bottom(); j += 3) {
        for (int i = block.left(); match && i <= block.right(); i += 3) {
          match = Same(shot.pixel(x + i, y + j), own.pixel(i, j));
        }
      }
      if (match) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// The main window in the screenshot: where a corner block of its own drawing
// matches. Each corner is tried in turn, for a battle window may cover one.
std::optional<QPoint> FindMain(const QImage& shot, const QImage& own) {
  const int side = 40;
  for (const QPoint corner : {QPoint(0, 0), QPoint(own.width() - side, 0), QPoint(0, own.height() - side),
                              QPoint(own.width() - side, own.height() - side)}) {
    if (const auto found = FindBlock(shot, own, QRect(corner, QSize(side, side)))) return found;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  const auto app = ui::CreateApplication(argc, argv);
  ui::SetUpApplication("io.github.pelumo.Orvanta");
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
  // What programs started from here (the desktop's opener) would inherit.
  std::printf("environment QT_QPA_PLATFORM=%s\n", qgetenv("QT_QPA_PLATFORM").constData());
  std::fflush(stdout);

  Module1 state;
  EngineRandom random;
  ui::Form1 form(state, random);
  if (const QScreen* screen = form.screen()) {
    form.move(screen->availableGeometry().center() - form.rect().center());
  }
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 2;
  QTest::qWait(300);  // let the compositor place and draw it
  const QImage own = form.grab().toImage().convertToFormat(QImage::Format_RGB32);

  // A battle of 姫路 on 京, opened by the main window as the rules open it.
  state.CurrentProvince = 9;
  state.TargetProvince = 1;
  state.ActingDaimyo = 9;
  state.DefendingDaimyo = 1;
  state.Soldiers[9] = 4500;
  state.Soldiers[1] = 1000;
  int result = 2;
  ui::ModalSeam::SetAnswerer([&](QDialog* window) {
    auto* battle = qobject_cast<ui::FormSensou*>(window);
    if (battle == nullptr) return;
    battle->Timer1->stop();  // hold the picture still for the screenshot
    if (!QTest::qWaitForWindowExposed(battle)) return;
    QTest::qWait(500);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string path;
    std::getline(std::cin, path);
    const QImage shot = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    const auto battleAt = FindBattle(shot, battle->size());
    const auto mainAt = FindMain(shot, own);
    std::printf("screenshot %dx%d\n", shot.width(), shot.height());
    if (mainAt) std::printf("main window at %d,%d size %dx%d\n", mainAt->x(), mainAt->y(), own.width(), own.height());
    if (battleAt) std::printf("battle window at %d,%d size %dx%d\n", battleAt->x(), battleAt->y(), battle->width(), battle->height());
    if (mainAt && battleAt) {
      const QPoint mainCentre = *mainAt + QPoint(own.width() / 2, own.height() / 2);
      const QPoint battleCentre = *battleAt + QPoint(battle->width() / 2, battle->height() / 2);
      const QPoint off = battleCentre - mainCentre;
      std::printf("battle centre - main centre = %d,%d\n", off.x(), off.y());
      // Qt centres over the main window's frame as the window manager tells
      // it; a compositor that draws a frame without telling (weston) leaves
      // the battle window off the centre of the inside by up to half the
      // frame: a border of a few pixels, a title bar of up to 60.
      result = (std::abs(off.x()) <= 8 && off.y() <= 8 && off.y() >= -32) ? 0 : 1;
    }
    std::fflush(stdout);
    // Let the battle finish at once and close itself.
    battle->Timer1->setInterval(1);
    battle->Timer1->start();
  });
  Battle battle(state, random);
  form.FightBattle(battle);
  ui::ModalSeam::SetAnswerer({});
  return result;
}
