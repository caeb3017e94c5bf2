/*
 * Turns a QImage into one byte block (a fixed header, the colour table, then the pixel rows
 * exactly as QImage lays them out) and reads such a block back. ImageFromRaw checks every header
 * field against the block's length and the format's row size before building an image, and gives a
 * null image on any mismatch.
 */
#include "raw_picture.h"

#include <cstdint>
#include <cstring>

namespace orvanta::ui {
namespace {

constexpr char kMagic[4] = {'O', 'R', 'P', '1'};

struct RawHeader {
  char magic[4];
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t bytesPerLine;
  std::uint32_t format;
  std::uint32_t colours;
};
// The header is copied in and out whole with memcpy, so it must have no padding: six 4-byte
// fields, 24 bytes.
static_assert(sizeof(RawHeader) == 24);

constexpr std::uint32_t kMaxSide = 8192;

}  // namespace

QByteArray RawFromImage(const QImage& image) {
  RawHeader header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.width = static_cast<std::uint32_t>(image.width());
  header.height = static_cast<std::uint32_t>(image.height());
  header.bytesPerLine = static_cast<std::uint32_t>(image.bytesPerLine());
  header.format = static_cast<std::uint32_t>(image.format());
  const QList<QRgb> palette = image.colorTable();
  header.colours = static_cast<std::uint32_t>(palette.size());
  QByteArray raw(reinterpret_cast<const char*>(&header), sizeof header);
  raw.append(reinterpret_cast<const char*>(palette.constData()), palette.size() * qsizetype(sizeof(QRgb)));
  raw.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
  return raw;
}

QImage ImageFromRaw(const uchar* raw, qsizetype size) {
  RawHeader header{};
  if (!raw || size < qsizetype(sizeof header)) return {};
  std::memcpy(&header, raw, sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.width == 0 || header.height == 0 ||
      header.width > kMaxSide || header.height > kMaxSide || header.colours > 256 ||
      header.format <= QImage::Format_Invalid || header.format >= QImage::NImageFormats) {
    return {};
  }
  const auto format = static_cast<QImage::Format>(header.format);
  const qsizetype paletteBytes = qsizetype(header.colours) * qsizetype(sizeof(QRgb));
  const qsizetype rowsBytes = qsizetype(header.bytesPerLine) * header.height;
  // Only an exact length passes: a 480x400 Indexed8 picture with 256 colours must be 24 + 1024 +
  // 192000 = 193024 bytes.
  if (size != qsizetype(sizeof header) + paletteBytes + rowsBytes) return {};
  // A header that does not describe the rows QImage would make is not ours.
  const QImage shape(1, 1, format);
  // Bits per row rounded up to whole bytes: 3 pixels at depth 1 need (3 + 7) / 8 = 1 byte. Rows
  // must also be a multiple of 4 bytes, as QImage pads them.
  const qsizetype neededPerLine = (qsizetype(header.width) * shape.depth() + 7) / 8;
  if (header.bytesPerLine < neededPerLine || header.bytesPerLine % 4 != 0) return {};

  const uchar* rows = raw + sizeof header + paletteBytes;
  QImage image;
  // QImage wraps outside memory only when it is 32-bit aligned. Otherwise a new image gets the
  // rows copied, so its row length must equal the stored one.
  if (reinterpret_cast<std::uintptr_t>(rows) % 4 == 0) {
    image = QImage(rows, int(header.width), int(header.height), qsizetype(header.bytesPerLine), format);
  } else {
    image = QImage(int(header.width), int(header.height), format);
    if (image.isNull() || image.bytesPerLine() != header.bytesPerLine) return {};
    std::memcpy(image.bits(), rows, size_t(rowsBytes));
  }
  // A table is set only when entries were stored.
  if (header.colours > 0) {
    QList<QRgb> palette(header.colours);
    std::memcpy(palette.data(), raw + sizeof header, size_t(paletteBytes));
    image.setColorTable(palette);
  }
  return image;
}

}  // namespace orvanta::ui
