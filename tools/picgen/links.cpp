#include "pictures.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace orvanta::picgen {
namespace {

const QColor kPureBlue(0, 0, 255);

// The Japanese face of the game, at a pixel size. At the normal size the
// strokes are one pixel wide, and smoothing would leave hardly a pixel of
// pure blue, so the word is drawn crisp; the double size is smoothed.
QFont GothicFont(double pixelSize, int scale) {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(qRound(pixelSize));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(scale > 1 ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

QImage WhiteCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Ends a link picture: writes its word in pure blue in the game's Japanese
// face, from left on the baseline (at size 1), and returns the picture in
// 24-bit colour without alpha, the form the link pictures are stored in.
QImage WithWord(QImage& image, QPainter& painter, const QString& word, double left, double pixelSize,
                int scale) {
  painter.resetTransform();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(GothicFont(pixelSize * scale, scale));
  painter.setPen(kPureBlue);
  painter.drawText(QPointF(left * scale, 13.5 * scale), word);
  painter.end();
  return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

void CheckFonts() {
  for (const char* family : {"IPAPGothic", "DejaVu Serif", "DejaVu Sans"}) {
    if (!QFontDatabase::families().contains(QLatin1String(family))) {
      throw std::runtime_error(std::string("font not installed: ") + family);
    }
  }
}

QImage DrawHelpLink(int scale) {
  QImage image = WhiteCanvas(54 * scale, 18 * scale);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  // The badge: a blue disc in a grey rim, with a white question mark.
  const QPointF centre(8.5, 9);
  painter.setPen(QPen(QColor(150, 150, 150), 1.2));
  QRadialGradient shine(centre - QPointF(2, 3), 9);
  shine.setColorAt(0, QColor(90, 130, 255));
  shine.setColorAt(1, QColor(0, 40, 210));
  painter.setBrush(shine);
  painter.drawEllipse(centre, 7.3, 7.3);
  QFont mark(QStringLiteral("DejaVu Sans"));
  mark.setBold(true);
  mark.setPixelSize(12 * scale);
  painter.save();
  painter.resetTransform();
  painter.setFont(mark);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(1 * scale, 1.5 * scale, 15 * scale, 15 * scale), Qt::AlignCenter,
                   QStringLiteral("?"));
  painter.restore();
  return WithWord(image, painter, QStringLiteral("説明書"), 17.5, 12, scale);
}

QImage DrawHomeLink(int scale) {
  QImage image = WhiteCanvas(76 * scale, 18 * scale);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  // The house: light-grey walls and roof, the roof's edge and the door blue.
  const QColor grey(208, 208, 212), blue(0, 0, 255);
  QPainterPath roof;
  roof.moveTo(1.5, 8.5);
  roof.lineTo(8.5, 2);
  roof.lineTo(15.5, 8.5);
  roof.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(grey);
  painter.drawRect(QRectF(3.5, 8, 10, 8));
  painter.drawPath(roof);
  painter.setPen(QPen(QColor(150, 150, 155), 0.8));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(3.5, 8, 10, 8));
  painter.setPen(QPen(blue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath eaves;
  eaves.moveTo(1.2, 8.8);
  eaves.lineTo(8.5, 2);
  eaves.lineTo(15.8, 8.8);
  painter.drawPath(eaves);
  painter.setPen(Qt::NoPen);
  painter.setBrush(blue);
  painter.drawRect(QRectF(7, 11, 3, 5));
  return WithWord(image, painter, QStringLiteral("Pelumo"), 19, 13, scale);
}

}  // namespace orvanta::picgen
