// Build step: decodes a PNG picture once and writes its pixels in the stored
// form the program shows without decoding (raw_picture.h).
//
// Usage: orvanta-rawpic IN.png OUT.raw
//
// The pixels are stored as decoded: a palette picture keeps its 8-bit
// indices.

#include <QFile>
#include <QImageReader>
#include <cstdio>

#include "raw_picture.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvanta-rawpic IN.png OUT.raw\n");
    return 2;
  }
  // Read as the program read it before: the PNG reader, its format named.
  QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (image.isNull()) {
    std::fprintf(stderr, "orvanta-rawpic: cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  const QByteArray raw = orvanta::ui::RawFromImage(image);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(raw) != raw.size()) {
    std::fprintf(stderr, "orvanta-rawpic: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
