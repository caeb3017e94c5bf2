// How long the end window really stays open when left alone: it is meant to
// close ten seconds after it is created. Each sample creates the window over
// a main-window-sized owner, shows it modally and measures on the monotonic
// clock until its timer has closed it; the samples, their median and their
// largest distance from 10,000 ms are printed.
//
// Each sample starts half-way between two whole seconds of the monotonic
// clock: a coarse Qt timer of this length is rounded to a whole second, so
// an imprecise timer would show up here as half a second off.
//
// Usage: orvanta-end-close-bench [samples]   (default 3; ten seconds each)

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "form_end.h"
#include "screen.h"

using namespace orvanta;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

  QWidget owner;
  owner.setGeometry(120, 90, 640, 400);
  owner.show();

  std::vector<qint64> closedAfter;
  for (int i = 0; i < samples; ++i) {
    QElapsedTimer clock;
    clock.start();
    QTest::qSleep(static_cast<int>((1500 - clock.msecsSinceReference() % 1000) % 1000));
    ui::FormEnd form(&owner);
    clock.start();  // the window exists: its timer has just started
    form.ShowResult(Outcome::Defeat, QStringLiteral("1590\r\n織田信孝は滅亡した"));
    form.exec();
    closedAfter.push_back(clock.elapsed());
    std::printf("sample %d: closed %lld ms after it was created\n", i + 1,
                static_cast<long long>(closedAfter.back()));
    std::fflush(stdout);
  }

  std::vector<qint64> sorted = closedAfter;
  std::sort(sorted.begin(), sorted.end());
  qint64 worst = 0;
  for (qint64 ms : closedAfter) worst = std::max(worst, std::llabs(ms - 10000));
  std::printf("end window: %d samples, median %lld ms, min %lld ms, max %lld ms, "
              "largest distance from 10000 ms: %lld ms\n",
              samples, static_cast<long long>(sorted[sorted.size() / 2]),
              static_cast<long long>(sorted.front()), static_cast<long long>(sorted.back()),
              static_cast<long long>(worst));
  return 0;
}
