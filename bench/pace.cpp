// The pace of play with the real main window and its real timers: the
// intervals between successive computer turns (100 ms) and between battle
// rounds (50 ms), the drift of a run of turns, and the work of one turn.
// The player (house 9) only inspects its domain; every box is answered at
// once; when a game ends, another begins until enough has been measured.
//
// Usage: orvanta-pace-bench [turns] [rounds] [seconds]

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "form1.h"
#include "form_sensou.h"
#include "game.h"
#include "modal.h"
#include "module1.h"
#include "program.h"
#include "random.h"

using namespace orvanta;

namespace {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Percentile95(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(std::ceil(0.95 * values.size())) - 1)];
}

// Calls `onEvent` for every timer event a watched timer receives, before the
// timer emits its timeout.
class TimerWatch : public QObject {
 public:
  explicit TimerWatch(std::function<void()> onEvent) : onEvent_(std::move(onEvent)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Timer) onEvent_();
    return false;
  }

 private:
  std::function<void()> onEvent_;
};

// What one or more games measured.
struct PaceRecord {
  std::vector<std::vector<double>> runs;  // starts of computer turns, by run
  std::vector<double> turnWork;           // ms from a tick to the end of its turn
  std::vector<double> roundIntervals;     // ms between battle rounds at normal pace
  int battles = 0;
  int games = 0;

  std::size_t Turns() const {
    std::size_t total = 0;
    for (const auto& run : runs) total += run.size();
    return total;
  }
};

// Plays one game with the real main window until the game ends or `enough`
// says so, adding what it measured to `record`.
void PlayOneGame(PaceRecord& record, const QElapsedTimer& clock, const std::function<bool()>& enough) {
  auto now = [&] { return clock.nsecsElapsed() / 1e6; };
  Module1 state;
  EngineRandom random;
  ui::Form1 form;
  Game game(state, random, form);
  form.Start(game);
  ++record.games;
  record.runs.emplace_back();

  // Computer turns, grouped in runs: a run is broken by a player's turn and
  // by a turn that opened a modal window (the clock waits for it).
  double turnStart = -1;
  bool modalInTurn = false;
  TimerWatch tickWatch([&] {
    if (game.ComputerTurnPending() && !game.TurnRunning()) {
      turnStart = now();
      modalInTurn = false;
    }
  });
  form.Timer1->installEventFilter(&tickWatch);
  QObject::connect(form.Timer1, &QTimer::timeout, &form, [&] {  // runs after the turn
    if (turnStart < 0) return;
    record.runs.back().push_back(turnStart);
    if (modalInTurn) {
      record.runs.emplace_back();
    } else {
      record.turnWork.push_back(now() - turnStart);
    }
    turnStart = -1;
  });

  // Battle rounds: the ticks of each battle window at its normal pace.
  std::vector<std::unique_ptr<TimerWatch>> roundWatches;
  ui::ModalSeam::SetAnswerer([&](QDialog* window) {
    modalInTurn = true;
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
      box->accept();
    } else if (auto* battle = qobject_cast<ui::FormSensou*>(window)) {
      ++record.battles;
      auto last = std::make_shared<double>(-1);
      roundWatches.push_back(std::make_unique<TimerWatch>([&, battle, last] {
        if (battle->Timer1->interval() != 50) return;
        const double t = now();
        if (*last >= 0) record.roundIntervals.push_back(t - *last);
        *last = t;
      }));
      battle->Timer1->installEventFilter(roundWatches.back().get());
    } else {
      window->accept();  // the end window: the game is over
    }
  });

  // The player's turns: inspect the domain at once.
  QEventLoop loop;
  QTimer player;
  player.setInterval(1);
  QObject::connect(&player, &QTimer::timeout, [&] {
    if (state.GameStarted == 0 || game.TurnRunning() || game.Over() || form.Timer1->isActive()) return;
    if (!record.runs.back().empty()) record.runs.emplace_back();
    form.Command1[6]->click();
  });
  QTimer stop;
  stop.setInterval(200);
  QObject::connect(&stop, &QTimer::timeout, [&] {
    if (enough() || game.Over()) loop.quit();
  });
  QObject::connect(&form, &ui::Form1::programEnded, &loop, &QEventLoop::quit);

  form.show();
  QTimer::singleShot(0, &form, [&] { form.Command2[8]->click(); });
  player.start();
  stop.start();
  loop.exec();
  form.Timer1->stop();
  player.stop();
  // A turn still inside a modal window comes back to this loop first.
  while (game.TurnRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ui::ModalSeam::SetAnswerer({});
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  ui::SetUpApplication("orvanta-pace-bench");
  const std::size_t wantedTurns = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300;
  const std::size_t wantedRounds = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 300;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 300;

  QElapsedTimer clock;
  clock.start();
  PaceRecord record;
  auto enough = [&] {
    return (record.Turns() >= wantedTurns && record.roundIntervals.size() >= wantedRounds) ||
           clock.elapsed() > seconds * 1000.0;
  };
  while (!enough()) PlayOneGame(record, clock, enough);
  const auto& runs = record.runs;
  const auto& turnWork = record.turnWork;
  const auto& roundIntervals = record.roundIntervals;

  // Intervals and drift inside runs.
  std::vector<double> turnIntervals;
  double worstDrift = 0, earlyDrift = 0, lateDrift = 0;
  int early = 0, late = 0;
  std::size_t longest = 0;
  for (const auto& run : runs) {
    longest = std::max(longest, run.size());
    for (std::size_t n = 1; n < run.size(); ++n) {
      turnIntervals.push_back(run[n] - run[n - 1]);
      const double drift = run[n] - run[0] - 100.0 * n;
      worstDrift = std::max(worstDrift, std::fabs(drift));
      if (n <= 5) {
        earlyDrift += drift;
        ++early;
      } else {
        lateDrift += drift;
        ++late;
      }
    }
  }
  std::printf("computer turns: %zu in %zu runs (longest %zu turns), %d games, %d battles, %.1f s\n",
              record.Turns(), runs.size(), longest, record.games, record.battles, clock.elapsed() / 1000.0);
  std::printf("turn interval ms: median %.2f  p95 %.2f  (target 100)\n", Median(turnIntervals),
              Percentile95(turnIntervals));
  std::printf("turn drift ms: max |offset| %.2f  mean offset turns 1-5 %.2f  turns 6+ %.2f\n", worstDrift,
              early ? earlyDrift / early : 0.0, late ? lateDrift / late : 0.0);
  std::printf("turn work ms: median %.3f  p95 %.3f  max %.3f\n", Median(turnWork), Percentile95(turnWork),
              turnWork.empty() ? 0.0 : *std::max_element(turnWork.begin(), turnWork.end()));
  std::printf("battle round interval ms: %zu intervals, median %.2f  p95 %.2f  (target 50)\n",
              roundIntervals.size(), Median(roundIntervals), Percentile95(roundIntervals));
  return 0;
}
