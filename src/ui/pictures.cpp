// STAND-IN until the picture generator lands: plain pictures of the right sizes.
#include "pictures.h"

#include <QPainter>

namespace orvanta::ui {

QPixmap LoadPicture(Picture picture, qreal) {
  QSize size;
  QColor colour;
  switch (picture) {
    case Picture::Map: size = {480, 400}; colour = QColor(153, 170, 204); break;
    case Picture::HelpLink: size = {54, 18}; colour = Qt::white; break;
    case Picture::HomeLink: size = {76, 18}; colour = Qt::white; break;
    case Picture::Victory: size = {480, 360}; colour = QColor(255, 213, 51); break;
    case Picture::Defeat: size = {480, 360}; colour = QColor(102, 0, 0); break;
  }
  QPixmap pixmap(size);
  pixmap.fill(colour);
  if (picture == Picture::HelpLink || picture == Picture::HomeLink) {
    QPainter painter(&pixmap);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(pixmap.rect(), Qt::AlignCenter,
                     picture == Picture::HelpLink ? QStringLiteral("説明書") : QStringLiteral("Pelumo"));
  }
  return pixmap;
}

QIcon ProgramIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::black);
  return QIcon(pixmap);
}

}  // namespace orvanta::ui
