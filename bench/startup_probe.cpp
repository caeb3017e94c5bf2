// Measures one start-up from outside the program: starts a start-up program
// (see first_frame.h) and prints one line
//
//   create_us map_us frame_us peak_kib cpu_us
//
// the microseconds from just before the program is started until the X
// server reports its top-level window created and mapped (CreateNotify and
// MapNotify on the root window; -1 when not on X11), until the program
// reports its first frame drawn (-1 if it never did), and the program's peak
// resident memory (ru_maxrss from wait4, in KiB) and the processor time it
// used, user and system (from wait4 too; less disturbed by other load on the
// machine than the wall times). X11 is watched when
// QT_QPA_PLATFORM is xcb and DISPLAY is set; the X server must run no window
// manager and no other client that maps windows meanwhile. The program is
// told the starting moment (ORVANTA_PROBE_START_US, microseconds on the
// monotonic clock) for the marks it may print (first_frame.h).
//
// Usage: orvanta-startup-probe PROGRAM [ARGUMENT...]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>

namespace {

constexpr int kTimeoutMs = 30000;

long long NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

bool WatchesX11() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  return platform && std::strcmp(platform, "xcb") == 0 && display && *display;
}

// A connection that reports every top-level window created or mapped.
xcb_connection_t* ConnectAndWatchRoot() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "orvanta-startup-probe: cannot open the display\n");
    std::exit(2);
  }
  fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_generic_error_t* error =
      xcb_request_check(connection, xcb_change_window_attributes_checked(
                                        connection, screen->root, XCB_CW_EVENT_MASK, &mask));
  if (error) {
    std::fprintf(stderr, "orvanta-startup-probe: cannot watch the root window\n");
    std::exit(2);
  }
  return connection;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orvanta-startup-probe PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  xcb_connection_t* x11 = WatchesX11() ? ConnectAndWatchRoot() : nullptr;

  int frame[2];
  if (pipe2(frame, O_CLOEXEC) != 0) return 2;
  const long long start = NowUs();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    // The write end stays open across exec; the program is told its number.
    fcntl(frame[1], F_SETFD, 0);
    setenv("ORVANTA_FIRST_FRAME_FD", std::to_string(frame[1]).c_str(), 1);
    setenv("ORVANTA_PROBE_START_US", std::to_string(start).c_str(), 1);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  close(frame[1]);

  long long createUs = -1, mapUs = -1, frameUs = -1;
  std::unordered_map<xcb_window_t, long long> createdAt;
  // Takes the X server's reports so far; the first window mapped is the
  // program's top-level (its helper windows are created but never mapped).
  const auto readX11 = [&](long long now) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x11)) {
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_CREATE_NOTIFY) {
        const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
        createdAt.emplace(create->window, now - start);
      } else if (type == XCB_MAP_NOTIFY && mapUs < 0) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (!map->override_redirect) {
          mapUs = now - start;
          const auto found = createdAt.find(map->window);
          if (found != createdAt.end()) createUs = found->second;
        }
      }
      std::free(event);
    }
  };
  bool frameOpen = true;
  // Until the program has closed its end: it has ended.
  while (frameOpen) {
    pollfd fds[2] = {{frame[0], POLLIN, 0}, {x11 ? xcb_get_file_descriptor(x11) : -1, POLLIN, 0}};
    if (poll(fds, x11 ? 2 : 1, kTimeoutMs) <= 0) {
      std::fprintf(stderr, "orvanta-startup-probe: no first frame within %d ms\n", kTimeoutMs);
      kill(child, SIGKILL);
      break;
    }
    const long long now = NowUs();
    if (fds[0].revents) {
      char byte;
      const ssize_t n = read(frame[0], &byte, 1);
      if (n == 1 && frameUs < 0) frameUs = now - start;
      if (n <= 0) frameOpen = false;
    }
    if (x11) readX11(now);
  }
  close(frame[0]);
  if (x11) readX11(NowUs());

  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 2;
  const long long cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  std::printf("%lld %lld %lld %ld %lld\n", createUs, mapUs, frameUs, usage.ru_maxrss, cpuUs);
  if (x11) xcb_disconnect(x11);
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return clean && frameUs >= 0 ? 0 : 1;
}
