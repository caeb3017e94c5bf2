/*
 * Builds the main window's help and home page addresses, and the message naming whichever one
 * could not be opened.
 */
#include "links.h"

#include <QDir>

namespace orvanta::ui {

QUrl HelpPageUrl() { return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("ravohelp.htm"))); }

QUrl HomePageUrl() { return QUrl(QStringLiteral(ORVANTA_HOME_PAGE)); }

QString LinkFailureText(const QUrl& url) {
  // Local files are shown with the platform's separators.
  if (url.isLocalFile()) {
    return QStringLiteral("説明書「%1」を開けませんでした。").arg(QDir::toNativeSeparators(url.toLocalFile()));
  }
  return QStringLiteral("ホームページ「%1」を開けませんでした。").arg(url.toString());
}

}  // namespace orvanta::ui
