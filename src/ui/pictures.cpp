#include "pictures.h"

#include <QString>

namespace orvanta::ui {
namespace {

QString ResourceName(Picture picture) {
  switch (picture) {
    case Picture::Map:
      return QStringLiteral("map");
    case Picture::HelpLink:
      return QStringLiteral("help-link");
    case Picture::HomeLink:
      return QStringLiteral("home-link");
    case Picture::Victory:
      return QStringLiteral("victory");
    case Picture::Defeat:
      return QStringLiteral("defeat");
  }
  return {};
}

}  // namespace

QPixmap LoadPicture(Picture picture, qreal devicePixelRatio) {
  const QString base = QStringLiteral(":/pictures/") + ResourceName(picture);
  // Each picture is also drawn at twice the size; a screen of ratio 2 (or
  // any ratio above 1) gets that one, so that it is not scaled up blurred.
  if (devicePixelRatio > 1.0) {
    QPixmap sharp(base + QStringLiteral("@2x.png"), "PNG");
    sharp.setDevicePixelRatio(2.0);
    return sharp;
  }
  QPixmap normal(base + QStringLiteral(".png"), "PNG");
  normal.setDevicePixelRatio(1.0);
  return normal;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 256}) {
    icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace orvanta::ui
