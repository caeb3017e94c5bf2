#pragma once
// Shared by the start-up programs: end the program as soon as a window has
// drawn its first frame, after telling orvanta-startup-probe when that was;
// and, when asked, mark how far the start-up has come at a few points.

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace orvanta::bench {

// With ORVANTA_STARTUP_MARKS set, prints "mark NAME MICROSECONDS" to standard
// error: the time since orvanta-startup-probe started the program (it passes
// that moment in ORVANTA_PROBE_START_US, on the same monotonic clock).
inline void Mark(const char* name) {
  static const char* const start = std::getenv("ORVANTA_PROBE_START_US");
  static const bool wanted = std::getenv("ORVANTA_STARTUP_MARKS") != nullptr;
  if (!wanted || !start) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long us = now.tv_sec * 1000000LL + now.tv_nsec / 1000 - std::atoll(start);
  std::fprintf(stderr, "mark %s %lld\n", name, us);
}

// Watches a window; right after its first paint (the whole window painted
// and handed to the window system) it makes sure the display server has the
// frame, writes one byte to the descriptor named by ORVANTA_FIRST_FRAME_FD if
// that is set, and ends the process at once. Ending without tearing down
// keeps the peak memory that of the start-up alone.
class QuitAfterFirstFrame : public QObject {
 public:
  explicit QuitAfterFirstFrame(QWidget* window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      Mark("paint-begins");
      // Queued: it runs once the paint of every child and the flush are done.
      QTimer::singleShot(0, qApp, [] { Report(); });
    }
    return false;
  }

 private:
  static void Report() {
    Mark("painted");
    // A round trip to the display server (on X11): every drawing request the
    // program has sent, the frame's included, has then been carried out.
    QGuiApplication::sync();
    Mark("frame-on-display");
    // With ORVANTA_SMAPS naming a file, the memory map as it stands at the
    // first frame goes there, for the breakdown of where the memory goes.
    if (const char* smaps = std::getenv("ORVANTA_SMAPS")) {
      if (std::FILE* in = std::fopen("/proc/self/smaps", "r")) {
        if (std::FILE* out = std::fopen(smaps, "w")) {
          char buffer[4096];
          for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) std::fwrite(buffer, 1, n, out);
          std::fclose(out);
        }
        std::fclose(in);
      }
    }
    if (const char* fd = std::getenv("ORVANTA_FIRST_FRAME_FD")) {
      const char byte = 'f';
      [[maybe_unused]] const ssize_t written = ::write(std::atoi(fd), &byte, 1);
    }
    std::_Exit(0);
  }

  bool seen_ = false;
};

}  // namespace orvanta::bench
