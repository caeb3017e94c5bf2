#pragma once
// Shared by the two start-up programs: end the program as soon as a window
// has drawn its first frame, and report the process's peak memory.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace orvanta::bench {

// Quits the application right after the watched window's first paint.
class QuitAfterFirstFrame : public QObject {
 public:
  explicit QuitAfterFirstFrame(QWidget* window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued: the frame is painted and flushed before the loop ends.
      QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    }
    return false;
  }

 private:
  bool seen_ = false;
};

// Prints the peak resident memory (VmHWM) of this process, in KiB.
inline void PrintPeakMemory() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) {
      std::printf("peak_kib %lld\n", line.mid(6).trimmed().split(' ').first().toLongLong());
    }
  }
}

}  // namespace orvanta::bench
