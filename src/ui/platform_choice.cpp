#include "platform_choice.h"

#include <QApplication>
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

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  const QByteArray platform = PreferredPlatform(QProcessEnvironment::systemEnvironment());
  if (platform.isEmpty()) return std::make_unique<QApplication>(argc, argv);
  // Qt reads its platform from this variable while the application is
  // created (a -platform option on the command line still wins).
  qputenv("QT_QPA_PLATFORM", platform);
  auto app = std::make_unique<QApplication>(argc, argv);
  qunsetenv("QT_QPA_PLATFORM");
  return app;
}

}  // namespace orvanta::ui
