#include "desktop_opener.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace orvanta::ui {

namespace {

QString& OpenerOverride() {
  static QString program;
  return program;
}

int& OpenersRunning() {
  static int count = 0;
  return count;
}

// The program that opens documents and web addresses on this desktop, or
// empty where Qt's desktop services are to be used.
QString DesktopOpener() {
  if (!OpenerOverride().isEmpty()) return OpenerOverride();
  const QString platform = QGuiApplication::platformName();
  if (platform != QStringLiteral("xcb") && platform != QStringLiteral("wayland")) return {};
  return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

}  // namespace

void OpenWithDesktop(const QUrl& url, QObject* context, std::function<void()> failed) {
  const QString opener = DesktopOpener();
  if (opener.isEmpty()) {
    if (!QDesktopServices::openUrl(url)) failed();
    return;
  }
  // The process has no parent: it must outlive the game (a browser that
  // xdg-open runs in the foreground is not to be closed with the game), and
  // it deletes itself when it ends. It gets the game's environment, which
  // names no session bus where there is none (see CreateApplication).
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  ++OpenersRunning();
  const QPointer<QObject> guard(context);
  auto report = [process, guard, failed](bool success) {
    --OpenersRunning();
    process->deleteLater();
    if (!success && guard) failed();
  };
  QObject::connect(process, &QProcess::finished, process, [report](int code, QProcess::ExitStatus status) {
    report(status == QProcess::NormalExit && code == 0);
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
    // A process that never started sends no finished().
    if (error == QProcess::FailedToStart) report(false);
  });
  process->start();
}

int RunningOpeners() { return OpenersRunning(); }

void SetOpenerProgram(const QString& program) { OpenerOverride() = program; }

}  // namespace orvanta::ui
