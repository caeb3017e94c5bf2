#pragma once
// Pictures stored as their decoded pixels, so that showing one costs a copy
// rather than a PNG decode (inflating and unfiltering every row).
//
// The build decodes each PNG once and writes: a 24-byte header ("ORP1",
// then width, height, bytes per line, QImage format and palette size as
// 32-bit numbers in the machine's order), the palette (one 32-bit colour an
// entry) and the rows as QImage holds them.

#include <QByteArray>
#include <QImage>

namespace orvanta::ui {

// The stored form of `image`, as decoded.
QByteArray RawFromImage(const QImage& image);

// The image held in `raw`, sharing its memory where the rows are aligned as
// QImage needs them (the bytes must then outlive the image, as embedded
// resources do), else copied; a null image when `raw` is not a whole,
// consistent stored picture.
QImage ImageFromRaw(const uchar* raw, qsizetype size);

}  // namespace orvanta::ui
