// Build step: decodes a PNG picture once and writes its pixels in the stored
// form the program shows without decoding (raw_picture.h).
//
// Usage: orvanta-rawpic IN.png OUT.raw [rgb32]
//
// With "rgb32" the pixels are stored in the form an opaque pixmap holds them
// (32 bits a pixel), so that the pixmap can use the stored rows as they are;
// else as decoded (a palette picture keeps its 8-bit indices).

#include <QFile>
#include <QImageReader>
#include <cstdio>
#include <cstring>

#include "raw_picture.h"

int main(int argc, char* argv[]) {
  const bool rgb32 = argc == 4 && std::strcmp(argv[3], "rgb32") == 0;
  if (argc != 3 && !rgb32) {
    std::fprintf(stderr, "usage: orvanta-rawpic IN.png OUT.raw [rgb32]\n");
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
  if (rgb32) image = image.convertToFormat(QImage::Format_RGB32);
  QFile out(QString::fromLocal8Bit(argv[2]));
  const QByteArray raw = orvanta::ui::RawFromImage(image);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(raw) != raw.size()) {
    std::fprintf(stderr, "orvanta-rawpic: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
