#include "links.h"


#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "focus_frame.h"
#include "platform_choice.h"

namespace orvanta::ui {

QUrl HelpPageUrl() { return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("ravohelp.htm"))); }

QUrl HomePageUrl() { return QUrl(QStringLiteral(ORVANTA_HOME_PAGE)); }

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
  // it deletes itself when it ends.
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setProcessEnvironment(EnvironmentForStartedPrograms());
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

QString LinkFailureText(const QUrl& url) {
  if (url.isLocalFile()) {
    return QStringLiteral("説明書「%1」を開けませんでした。").arg(QDir::toNativeSeparators(url.toLocalFile()));
  }
  return QStringLiteral("ホームページ「%1」を開けませんでした。").arg(url.toString());
}

namespace {

// A link picture as a screen reader sees it: a link that can be pressed.
class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(PictureLabel* picture) : QAccessibleWidget(picture, QAccessible::Link) {}

  QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

  void doAction(const QString& actionName) override {
    if (actionName != pressAction()) {
      QAccessibleWidget::doAction(actionName);
      return;
    }
    // Queued, as a button's press is: the request from the screen reader
    // returns first, and the click is handled like one of the mouse.
    auto* picture = static_cast<PictureLabel*>(widget());
    QMetaObject::invokeMethod(picture, &PictureLabel::clicked, Qt::QueuedConnection);
  }
};

QAccessibleInterface* LinkAccessibleFactory(const QString&, QObject* object) {
  if (auto* picture = qobject_cast<PictureLabel*>(object)) return new LinkAccessible(picture);
  return nullptr;
}

}  // namespace

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::TabFocus);
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&LinkAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
}

void PictureLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void PictureLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) emit clicked();
}

void PictureLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
    event->accept();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void PictureLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!ShowsKeyboardFocus(this)) return;
  QPainter painter(this);
  DrawFocusFrame(painter, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::WindowText));
}

}  // namespace orvanta::ui
