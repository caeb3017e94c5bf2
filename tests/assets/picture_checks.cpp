/*
 * Gives the picture tests facts that the loaded images cannot give. ReadPngHeader walks the chunks
 * of the bytes that ReadResource returns. The castle buttons, borders and map colours come from
 * fixed tables, each built once. Borders name castles by their 1-based index in CastleButtons.
 */
#include "picture_checks.h"

#include "castle_places.h"

#include <iterator>

#include <QFile>
#include <QtEndian>

namespace orvanta::testing {

PngHeader ReadPngHeader(const QByteArray& bytes) {
  PngHeader header;
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  if (!bytes.startsWith(signature)) return header;
  qsizetype at = 8;
  bool sawHeader = false;
  // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, so the
  // next chunk starts 12 + length bytes on.
  while (at + 8 <= bytes.size()) {
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
    const QByteArray type = bytes.mid(at + 4, 4);
    const char* data = bytes.constData() + at + 8;
    // A chunk that runs past the end returns what was read so far, still not valid.
    if (at + 12 + qsizetype(length) > bytes.size()) return header;
    if (type == "IHDR" && length == 13) {
      header.width = static_cast<int>(qFromBigEndian<quint32>(data));
      header.height = static_cast<int>(qFromBigEndian<quint32>(data + 4));
      header.bitDepth = static_cast<unsigned char>(data[8]);
      header.colourType = static_cast<unsigned char>(data[9]);
      sawHeader = true;
    } else if (type == "PLTE") {
      // Each entry is three bytes, so a 48-byte PLTE gives 16 entries.
      header.paletteEntries = static_cast<int>(length / 3);
    } else if (type == "tRNS") {
      header.transparency = true;
    } else if (type == "IEND") {
      // The header is valid only once IEND follows an IHDR; bytes cut off before IEND leave it
      // false.
      header.valid = sawHeader;
      return header;
    }
    at += 12 + length;
  }
  return header;
}

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QRectF CastleButton::Rect(double scale) const {
  constexpr double kTwipsPerPixel = 15.0;
  // Twips are turned into pixels, then scaled: leftTwips 1500 at scale 2 gives 1500 / 15 * 2 =
  // 200.
  return QRectF(leftTwips / kTwipsPerPixel * scale, topTwips / kTwipsPerPixel * scale,
                ui::kCastleButtonWidth / kTwipsPerPixel * scale, ui::kCastleButtonHeight / kTwipsPerPixel * scale);
}

const QList<CastleButton>& CastleButtons() {
  static const QList<CastleButton> buttons = [] {
    const char* const names[] = {"京",   "岐阜", "浜松", "北ノ庄", "小田原", "春日山", "常陸",
                                 "米沢", "姫路", "安芸", "土佐",   "豊後",   "肥前",   "薩摩"};
    // Keeps the names and the window's place table the same length.
    static_assert(std::size(names) == ui::kCastlePlaceCount);
    QList<CastleButton> list;
    for (int i = 0; i < ui::kCastlePlaceCount; ++i) {
      // Indices start at 1, as in Borders.
      list.append({i + 1, names[i], ui::kCastlePlaces[i].buttonLeft, ui::kCastlePlaces[i].buttonTop});
    }
    return list;
  }();
  return buttons;
}

const QList<QPair<int, int>>& Borders() {
  static const QList<QPair<int, int>> borders = {
      {1, 2},  {1, 4},  {1, 9},   {2, 3},   {2, 4},   {3, 5},   {4, 6},   {5, 6},   {5, 7},
      {6, 7},  {7, 8},  {9, 10},  {9, 11},  {10, 11}, {10, 12}, {12, 13}, {12, 14}, {13, 14},
  };
  return borders;
}

const QList<QRgb>& LandColours() {
  static const QList<QRgb> colours = {qRgb(51, 85, 102),  qRgb(51, 85, 153),
                                      qRgb(102, 85, 102), qRgb(102, 85, 153),
                                      qRgb(51, 128, 153), qRgb(51, 128, 102)};
  return colours;
}

const QList<QRgb>& SeaColours() {
  static const QList<QRgb> colours = {qRgb(153, 170, 204), qRgb(153, 128, 204),
                                      qRgb(204, 170, 204), qRgb(153, 170, 153)};
  return colours;
}

// Alpha is forced to opaque, so a pixel read with any alpha matches the opaque table entry.
bool IsLand(QRgb colour) { return LandColours().contains(colour | 0xff000000); }
bool IsSea(QRgb colour) { return SeaColours().contains(colour | 0xff000000); }

}  // namespace orvanta::testing
