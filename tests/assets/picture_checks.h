// Helpers shared by the picture tests: the raw PNG header of a resource, the
// castle layout of the main window and small image measurements.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>

namespace orvanta::testing {

// What a PNG file says about itself, read from its chunks (Qt converts
// pictures on loading, so the format is checked in the file).
struct PngHeader {
  bool valid = false;
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = -1;       // 2 = RGB, 3 = indexed, 6 = RGBA, 0 = grey
  int paletteEntries = 0;    // PLTE length / 3
  bool transparency = false; // a tRNS chunk
};

PngHeader ReadPngHeader(const QByteArray& bytes);
QByteArray ReadResource(const QString& path);

// A castle button of the main window, placed and sized from the window's
// own table, in twips, 15 twips a pixel.
struct CastleButton {
  int index;
  const char* name;
  int leftTwips;
  int topTwips;
  QRectF Rect(double scale = 1) const;
  QPointF Centre(double scale = 1) const { return Rect(scale).center(); }
};
const QList<CastleButton>& CastleButtons();

// The 18 borders of the neighbour table, by province index.
const QList<QPair<int, int>>& Borders();

// The map's colours.
const QList<QRgb>& LandColours();
const QList<QRgb>& SeaColours();
constexpr QRgb kLinkRed = 0xffff0000;

bool IsLand(QRgb colour);
bool IsSea(QRgb colour);
inline bool IsRed(QRgb colour) { return (colour | 0xff000000) == kLinkRed; }

}  // namespace orvanta::testing
