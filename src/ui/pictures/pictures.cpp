#include "pictures.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QString>
#include <algorithm>
#include <array>

#include "raw_picture.h"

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

// Decodes one of the embedded PNG pictures. The format is named and never
// guessed from the contents: guessing would load every image format plugin
// (and the libraries they need) only to ask each whether it reads the file.
QImage DecodePng(const QString& resource) {
  QImageReader reader(resource, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// One of the pictures embedded as its pixels (the map, the links and the
// icon, at both sizes): a copy instead of a decode. The resource is stored
// uncompressed; should it ever be compressed, it is unpacked first.
QImage StoredPixels(const QString& resource) {
  const QResource stored(resource);
  if (stored.compressionAlgorithm() == QResource::NoCompression) {
    return ImageFromRaw(stored.data(), stored.size());
  }
  const QByteArray unpacked = stored.uncompressedData();
  return ImageFromRaw(reinterpret_cast<const uchar*>(unpacked.constData()), unpacked.size()).copy();
}

// The decoded drawing of a picture, at its normal size or twice it.
QImage PictureDrawing(Picture picture, bool doubleSize) {
  const QString name = QStringLiteral(":/pictures/") + ResourceName(picture) +
                       (doubleSize ? QStringLiteral("@2x") : QString());
  if (picture == Picture::Victory || picture == Picture::Defeat) {
    return DecodePng(name + QStringLiteral(".png"));
  }
  return StoredPixels(name + QStringLiteral(".raw"));
}

// The program icon, drawn at these sizes (square).
constexpr std::array<int, 4> kIconSides = {16, 32, 48, 256};

// The program icon, each size taken from its stored pixels the first time it
// is asked for: a window system reads the icon when it creates a window (X11
// hands all sizes to the window manager then, twice), and some platforms
// never do. A drawing is kept as stored, with its palette (about 70 KiB for
// all four, in the program's own pages), and made a pixmap only for the one
// who asks.
class ProgramIconEngine final : public QIconEngine {
 public:
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = Side(size);
    return QSize(side, side).scaled(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
  }

  // The drawing of the nearest size not smaller than asked (else the largest),
  // scaled down when it is larger; the same in every mode and state.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QImage drawing = Drawing(Side(size));
    const QSize fitted = actualSize(size, mode, state);
    if (drawing.size() != fitted) {
      drawing = drawing.convertToFormat(QImage::Format_RGB32).scaled(fitted, Qt::IgnoreAspectRatio,
                                                                     Qt::SmoothTransformation);
    }
    // In the format X11 hands on to the window manager, so that it is not
    // converted once more there (the 256-pixel one is 256 KiB each time).
    return QPixmap::fromImage(drawing.convertToFormat(QImage::Format_ARGB32), Qt::NoFormatConversion);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap drawing = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    drawing.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawing);
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kIconSides) sizes.append(QSize(side, side));
    return sizes;
  }

  QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
  QString key() const override { return QStringLiteral("OrvantaProgramIcon"); }

 private:
  const QImage& Drawing(int side) {
    const auto index = std::find(kIconSides.begin(), kIconSides.end(), side) - kIconSides.begin();
    QImage& drawing = drawings_[index];
    if (drawing.isNull()) drawing = StoredPixels(QStringLiteral(":/pictures/icon-%1.raw").arg(side));
    return drawing;
  }

  static int Side(const QSize& size) {
    for (int side : kIconSides) {
      if (side >= size.width() && side >= size.height()) return side;
    }
    return kIconSides.back();
  }

  std::array<QImage, kIconSides.size()> drawings_;
};

}  // namespace

QImage LoadPictureImage(Picture picture, qreal devicePixelRatio) {
  // Each picture is also drawn at twice the size; a screen of ratio 2 (or
  // any ratio above 1) gets that one, so that it is not scaled up blurred.
  const bool sharp = devicePixelRatio > 1.0;
  QImage drawing = PictureDrawing(picture, sharp);
  drawing.setDevicePixelRatio(sharp ? 2.0 : 1.0);
  return drawing;
}

QPixmap LoadPicture(Picture picture, qreal devicePixelRatio) {
  return QPixmap::fromImage(LoadPictureImage(picture, devicePixelRatio));
}

QIcon ProgramIcon() { return QIcon(new ProgramIconEngine); }

}  // namespace orvanta::ui
