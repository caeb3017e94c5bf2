// A long run of the real windows on the offscreen platform: game after game,
// the player's turns are played by clicking random legal buttons between
// random clicks anywhere (disabled buttons, labels, margins, link pictures),
// pointer moves and key presses, which also keep coming while the computer
// plays. The game state's promises are checked after every turn.
//
// Usage: orvanta-soak [turns] [seed]     exit status 1 on a broken promise

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdio>

#include "playthrough.h"

using orvanta::test::Playthrough;

namespace {

void Disturb(Playthrough& run) {
  switch (run.Moves()() % 3) {
    case 0: run.ClickAnywhere(); break;
    case 1: run.MoveAnywhere(); break;
    default: run.PressRandomKey(); break;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const long wantedTurns = argc > 1 ? std::atol(argv[1]) : 5000;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;

  QElapsedTimer clock;
  clock.start();
  long turns = 0, games = 0, victories = 0, defeats = 0, battles = 0, playerMoves = 0, boxes = 0;
  bool broken = false;
  while (turns < wantedTurns && !broken) {
    Playthrough run(seed * 1000003ULL + static_cast<unsigned long long>(games));
    ++games;
    // Between one and four stray actions, then a legal click if the turn is
    // still the player's.
    run.Start(static_cast<int>(run.Moves()() % 14), [](Playthrough& p) {
      const int stray = 1 + static_cast<int>(p.Moves()() % 4);
      for (int i = 0; i < stray; ++i) Disturb(p);
      if (p.PlayersTurn()) p.ClickRandomLegalButton();
    });
    QEventLoop loop;
    QTimer disturb;  // stray input while the computer plays, too
    disturb.setInterval(7);
    QObject::connect(&disturb, &QTimer::timeout, [&] {
      if (!run.TheGame().TurnRunning()) Disturb(run);
    });
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (run.programEnds > 0 || !run.broken.empty() || turns + run.turns >= wantedTurns) loop.quit();
    });
    disturb.start();
    watch.start();
    loop.exec();
    disturb.stop();
    watch.stop();
    // A game cut short by the turn budget may still have a window open: let
    // it come back to this loop before the game is taken down.
    while (run.TheGame().TurnRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    turns += run.turns;
    battles += run.battles;
    playerMoves += run.playerMoves;
    boxes += run.messages.size();
    if (run.programEnds > 0) (run.endPicture == 0 ? victories : defeats) += 1;
    for (const std::string& message : run.broken) {
      std::printf("game %ld: %s\n", games, message.c_str());
      broken = true;
    }
  }
  std::printf("soak: seed %llu\n", seed);
  std::printf("games: %ld (victories %ld, defeats %ld, cut short %ld)\n", games, victories, defeats,
              games - victories - defeats);
  std::printf("turns checked: %ld\n", turns);
  std::printf("player moves: %ld, battles: %ld, message boxes: %ld\n", playerMoves, battles, boxes);
  std::printf("wall time: %.1f s\n", clock.elapsed() / 1000.0);
  std::printf("promises broken: %s\n", broken ? "yes" : "0");
  return broken ? 1 : 0;
}
