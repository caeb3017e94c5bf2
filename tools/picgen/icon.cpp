#include "pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvanta::picgen {

QImage DrawIcon(int size) {
  // The lettering as an outline, fitted to the square with a margin.
  const QString text = size < 48 ? QStringLiteral("O") : QStringLiteral("Orvanta");
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setBold(true);
  font.setPixelSize(100);
  QPainterPath outline;
  outline.addText(0, 0, font, text);
  const QRectF box = outline.boundingRect();
  const double margin = size < 48 ? size * 0.06 : size * 0.05;
  const double fit = std::min((size - 2 * margin) / box.width(), (size - 2 * margin) / box.height());
  QTransform place;
  place.translate(size / 2.0, size / 2.0);
  place.scale(fit, fit);
  place.translate(-box.center().x(), -box.center().y());

  QImage cover(size, size, QImage::Format_Grayscale8);
  cover.fill(0);
  QPainter painter(&cover);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(place.map(outline), Qt::white);
  painter.end();

  // Sixteen steps from black to yellow; each pixel takes the step nearest its
  // coverage, so the edges stay smooth within the sixteen colours.
  QList<QRgb> ramp;
  for (int k = 0; k < 16; ++k) ramp.append(qRgb(17 * k, 17 * k, 0));
  QImage icon(size, size, QImage::Format_Indexed8);
  icon.setColorTable(ramp);
  for (int y = 0; y < size; ++y) {
    const uchar* in = cover.constScanLine(y);
    uchar* out = icon.scanLine(y);
    for (int x = 0; x < size; ++x) out[x] = static_cast<uchar>((in[x] * 15 + 127) / 255);
  }
  return icon;
}

}  // namespace orvanta::picgen
