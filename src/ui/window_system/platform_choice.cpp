#include "platform_choice.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace orvanta::ui {

QByteArray PreferredPlatform(const QProcessEnvironment& environment) {
  if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) return {};
  const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                       environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
  const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
  if (wayland && x11) return QByteArrayLiteral("xcb;wayland");
  return {};
}

namespace {

// An address that D-Bus cannot connect to, so that its clients report that
// there is no bus instead of starting one.
constexpr char kNoBus[] = "disabled:";

}  // namespace

bool HasSessionBus(const QProcessEnvironment& environment) {
  if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty()) return true;
  const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
  return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without a session bus, D-Bus starts one for the first client that asks
  // for it (here the accessibility bridge and the desktop theme; in the
  // desktop's opener, xdg-open, its check for a GNOME session), and that bus
  // outlives the game (autolaunch). The game, and every program it starts,
  // is told that there is none.
  if (!HasSessionBus(environment)) qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(kNoBus));
  const QByteArray platform = PreferredPlatform(environment);
  if (platform.isEmpty()) return std::make_unique<QApplication>(argc, argv);
  // Qt reads its platform from this variable while the application is
  // created (a -platform option on the command line still wins).
  qputenv("QT_QPA_PLATFORM", platform);
  auto app = std::make_unique<QApplication>(argc, argv);
  qunsetenv("QT_QPA_PLATFORM");
  return app;
}

}  // namespace orvanta::ui
