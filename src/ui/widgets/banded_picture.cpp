#include "banded_picture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace orvanta::ui {
namespace {

// Rows converted and drawn at a time. Even, so that each band of an exposed
// rectangle starts on a whole layout pixel at a device pixel ratio of 2.
constexpr int kBandRows = 16;

// Writes the colour of each of `count` palette indices. Four indices are read
// before their four colours are written: the compiler cannot tell that the
// colours written do not change the indices, and would else read each index
// again after every colour.
void LookUpColours(const uchar* indices, int count, const QRgb* palette, QRgb* colours) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const uchar i0 = indices[x], i1 = indices[x + 1], i2 = indices[x + 2], i3 = indices[x + 3];
    const QRgb c0 = palette[i0], c1 = palette[i1], c2 = palette[i2], c3 = palette[i3];
    colours[x] = c0;
    colours[x + 1] = c1;
    colours[x + 2] = c2;
    colours[x + 3] = c3;
  }
  for (; x < count; ++x) colours[x] = palette[indices[x]];
}

}  // namespace

BandedPicture::BandedPicture(QWidget* parent) : QLabel(parent) {}

void BandedPicture::SetPicture(const QImage& picture) {
  const QSize deviceSize = (QSizeF(size()) * devicePixelRatioF()).toSize();
  const qreal ratio = picture.devicePixelRatio();
  const bool wholeRatio = ratio == qreal(int(ratio));
  if (picture.format() != QImage::Format_Indexed8 || picture.size() != deviceSize || !wholeRatio ||
      ratio != devicePixelRatioF()) {
    picture_ = QImage();
    setScaledContents(true);
    setPixmap(QPixmap::fromImage(picture));
    return;
  }
  picture_ = picture;
  // Indices past the palette show black, as Qt's own conversion does; every
  // colour is opaque, as in the 32-bit form.
  colours_.fill(qRgb(0, 0, 0));
  const QList<QRgb> table = picture.colorTable();
  for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i) colours_[i] = table[i] | 0xff000000u;
  setPixmap(QPixmap());
  update();
}

void BandedPicture::paintEvent(QPaintEvent* event) {
  if (picture_.isNull()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  if (devicePixelRatioF() != picture_.devicePixelRatio()) {
    // The window has moved to a screen of another ratio since the picture was
    // chosen: the picture is scaled smoothly to fill the label, as a label
    // scales its pixmap.
    QImage scaled = picture_.convertToFormat(QImage::Format_RGB32)
                        .scaled((QSizeF(size()) * devicePixelRatioF()).toSize(), Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), scaled);
    return;
  }
  const int ratio = int(picture_.devicePixelRatio());
  QImage band;
  // Drawn one rectangle of the exposed region at a time, each with a clip of
  // that rectangle alone: the pixels are then copied as they are. Under the
  // region as a whole (the map less the controls on it) the raster engine
  // would clip span by span, with a buffer of some 360 KiB for the spans.
  for (const QRect& exposed : event->region()) {
    const QRect wanted = QRect(exposed.topLeft() * ratio, exposed.size() * ratio).intersected(picture_.rect());
    if (wanted.isEmpty()) continue;
    const int left = wanted.left();
    const int width = wanted.width();
    if (band.isNull()) {
      band = QImage(picture_.width(), kBandRows, QImage::Format_RGB32);
      band.setDevicePixelRatio(ratio);
    }
    painter.setClipRect(exposed);
    for (int from = wanted.top(); from <= wanted.bottom(); from += kBandRows) {
      const int rows = std::min(kBandRows, wanted.bottom() + 1 - from);
      for (int row = 0; row < rows; ++row) {
        LookUpColours(picture_.constScanLine(from + row) + left, width, colours_.data(),
                      reinterpret_cast<QRgb*>(band.scanLine(row)));
      }
      painter.drawImage(QPointF(qreal(left) / ratio, qreal(from) / ratio), band, QRectF(0, 0, width, rows));
    }
  }
}

}  // namespace orvanta::ui
