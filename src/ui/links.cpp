#include "links.h"

#include <QDesktopServices>
#include <QDir>
#include <QMouseEvent>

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

}  // namespace orvanta::ui
