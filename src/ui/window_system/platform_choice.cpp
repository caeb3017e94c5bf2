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

constexpr char kNoBus[] = "disabled:";
bool& BusDisabled() {
  static bool disabled = false;
  return disabled;
}

}  // namespace

bool HasSessionBus(const QProcessEnvironment& environment) {
  if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty()) return true;
  const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
  return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without a session bus, D-Bus starts one for the first part of Qt that
  // asks for it (the accessibility bridge, the desktop theme), and that bus
  // outlives the game (autolaunch). The game tells its own D-Bus clients
  // that there is none, for as long as it runs.
  if (!HasSessionBus(environment)) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(kNoBus));
    BusDisabled() = true;
  }
  const QByteArray platform = PreferredPlatform(environment);
  if (platform.isEmpty()) return std::make_unique<QApplication>(argc, argv);
  // Qt reads its platform from this variable while the application is
  // created (a -platform option on the command line still wins).
  qputenv("QT_QPA_PLATFORM", platform);
  auto app = std::make_unique<QApplication>(argc, argv);
  qunsetenv("QT_QPA_PLATFORM");
  return app;
}

QProcessEnvironment EnvironmentForStartedPrograms() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (BusDisabled() && environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")) == QLatin1String(kNoBus)) {
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  }
  return environment;
}

}  // namespace orvanta::ui
