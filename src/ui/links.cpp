#include "links.h"

#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "focus_frame.h"

namespace orvanta::ui {

QUrl HelpPageUrl() { return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("ravohelp.htm"))); }

QUrl HomePageUrl() { return QUrl(QStringLiteral(ORVANTA_HOME_PAGE)); }

bool OpenWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

QString LinkFailureText(const QUrl& url) {
  if (url.isLocalFile()) {
    return QStringLiteral("説明書「%1」を開けませんでした。").arg(QDir::toNativeSeparators(url.toLocalFile()));
  }
  return QStringLiteral("ホームページ「%1」を開けませんでした。").arg(url.toString());
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::TabFocus); }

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
