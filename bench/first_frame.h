#pragma once
// Shared by the start-up programs: end the program as soon as a window has
// drawn its first frame, after telling orvanta-startup-probe when that was.

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

namespace orvanta::bench {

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
      // Queued: it runs once the paint of every child and the flush are done.
      QTimer::singleShot(0, qApp, [] { Report(); });
    }
    return false;
  }

 private:
  static void Report() {
    // A round trip to the display server (on X11): every drawing request the
    // program has sent, the frame's included, has then been carried out.
    QGuiApplication::sync();
    if (const char* fd = std::getenv("ORVANTA_FIRST_FRAME_FD")) {
      const char byte = 'f';
      [[maybe_unused]] const ssize_t written = ::write(std::atoi(fd), &byte, 1);
    }
    std::_Exit(0);
  }

  bool seen_ = false;
};

}  // namespace orvanta::bench
