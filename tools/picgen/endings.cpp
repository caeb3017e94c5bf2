#include "dither.h"
#include "noise.h"
#include "pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orvanta::picgen {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
const QPointF kSun(240, 34);

// One roof with flared, upturned eaves: base is the eaves line, top the ridge.
QPainterPath Roof(double left, double right, double base, double topLeft, double topRight,
                  double top) {
  QPainterPath roof;
  roof.moveTo(left, base - 4);
  roof.quadTo(left + 5, base, left + 12, base);
  roof.lineTo(right - 12, base);
  roof.quadTo(right - 5, base, right, base - 4);
  roof.quadTo(topRight + 4, top + (base - top) * 0.35, topRight, top);
  roof.lineTo(topLeft, top);
  roof.quadTo(topLeft - 4, top + (base - top) * 0.35, left, base - 4);
  roof.closeSubpath();
  return roof;
}

// A stone base with battered sides: a trapezoid on the ground line base,
// from left to right, whose top is inset by inset on each side and height
// above it.
QPainterPath Battered(double left, double right, double base, double inset, double height) {
  QPainterPath wall;
  wall.moveTo(left, base);
  wall.lineTo(left + inset, base - height);
  wall.lineTo(right - inset, base - height);
  wall.lineTo(right, base);
  wall.closeSubpath();
  return wall;
}

// The ridge with its trees, the keep with three tiers of curved roofs and the
// lower building to its right, in picture pixels at size 1.
QPainterPath Silhouette() {
  QPainterPath shape;
  shape.setFillRule(Qt::WindingFill);
  // The ridge: high and wooded on the left, a level terrace under the castle,
  // then falling gently to the right.
  const QList<QPointF> ridge = {{0, 150},   {50, 138},  {95, 146},  {140, 160}, {185, 176},
                                {212, 200}, {350, 200}, {380, 178}, {430, 168}, {480, 162}};
  QPainterPath ground;
  ground.moveTo(0, kHeight);
  ground.lineTo(ridge.front());
  for (int i = 1; i < ridge.size(); ++i) {
    const QPointF a = ridge[i - 1], b = ridge[i];
    ground.cubicTo(QPointF((a.x() * 2 + b.x()) / 3, a.y()), QPointF((a.x() + b.x() * 2) / 3, b.y()),
                   b);
  }
  ground.lineTo(kWidth, kHeight);
  ground.closeSubpath();
  shape.addPath(ground);
  // Trees in front of the castle's terrace hide the foot of its walls.
  for (double x = 200; x < 362; x += 7) {
    const double r = 4 + 3 * LatticeValue(static_cast<int>(x), 5, 43);
    shape.addEllipse(QPointF(x, 183 + 3 * LatticeValue(static_cast<int>(x), 6, 44) + r), r * 1.2, r);
  }
  shape.addRect(QRectF(196, 190, 168, 20));
  // Tree crowns along the ridge, except on the castle's terrace.
  auto ridgeAt = [&](double x) {
    for (int i = 1; i < ridge.size(); ++i) {
      if (x <= ridge[i].x()) {
        const double t = (x - ridge[i - 1].x()) / (ridge[i].x() - ridge[i - 1].x());
        const double s = t * t * (3 - 2 * t);
        return ridge[i - 1].y() * (1 - s) + ridge[i].y() * s;
      }
    }
    return ridge.back().y();
  };
  for (double x = -4; x < kWidth + 8;) {
    const double r = 4 + 5 * LatticeValue(static_cast<int>(x), 3, 41);
    if (x < 205 || x > 352) {
      const double lift = 2 + 4 * LatticeValue(static_cast<int>(x), 4, 42);
      shape.addEllipse(QPointF(x, ridgeAt(x) - lift), r, r * 1.15);
    }
    x += r * 1.3;
  }
  // The keep: stone base, three bodies, three roofs narrowing upwards.
  shape.addPath(Battered(222, 298, 201, 8, 16));
  shape.addRect(QRectF(235, 170, 50, 16));
  shape.addPath(Roof(221, 299, 173, 238, 282, 163));
  shape.addRect(QRectF(242, 152, 36, 12));
  shape.addPath(Roof(230, 290, 155, 246, 274, 146));
  shape.addRect(QRectF(249, 138, 22, 9));
  shape.addPath(Roof(239, 281, 140, 252, 268, 131));
  // Ornaments at the ends of the top ridge.
  shape.addEllipse(QPointF(253, 130), 1.8, 2.6);
  shape.addEllipse(QPointF(267, 130), 1.8, 2.6);
  // The lower building: a turret of one storey on its own wall.
  shape.addPath(Battered(300, 347, 201, 5, 9));
  shape.addRect(QRectF(308, 182, 31, 11));
  shape.addPath(Roof(299, 348, 184, 312, 335, 172));
  return shape;
}

// The coverage of the silhouette, drawn at the given scale.
QImage SilhouetteMask(int scale) {
  QImage mask(kWidth * scale, kHeight * scale, QImage::Format_Grayscale8);
  mask.fill(0);
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.fillPath(Silhouette(), Qt::white);
  return mask;
}

// Windows, roof edges and the joints of the stone base, as thin lines.
void DrawCastleDetails(QPainter& painter, const QColor& colour) {
  painter.setPen(QPen(colour, 1.0));
  painter.setBrush(Qt::NoBrush);
  for (double y : {173.0, 155.0, 140.0}) painter.drawLine(QPointF(236, y), QPointF(284, y));
  for (double x = 240; x <= 280; x += 8) painter.drawRect(QRectF(x, 176, 3, 4));
  for (double x = 247; x <= 273; x += 7) painter.drawRect(QRectF(x, 157, 2.5, 3.5));
  painter.drawRect(QRectF(256, 141, 2.5, 3));
  painter.drawRect(QRectF(262, 141, 2.5, 3));
  painter.drawLine(QPointF(226, 194), QPointF(294, 194));
  painter.drawLine(QPointF(303, 197), QPointF(344, 197));
  for (double x = 313; x <= 333; x += 7) painter.drawRect(QRectF(x, 185, 2.5, 3.5));
}

double Smooth(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The victory sky at a point: deep blue and violet at the top corners, bright
// cyan at the horizon, the white sun with its halo, faint flare rings.
Rgb VictorySky(double x, double y) {
  const double horizon = 178;
  const double t = std::clamp(y / horizon, 0.0, 1.0);
  Rgb sky = Mix({10, 20, 130}, {0, 130, 235}, Smooth(0.0, 0.5, t));
  sky = Mix(sky, {80, 250, 255}, Smooth(0.35, 1.0, t));
  // Violet in the top corners.
  const double corner = std::clamp(std::abs(x - kSun.x()) / 240.0, 0.0, 1.0) * (1 - t);
  sky = Mix(sky, {80, 0, 150}, 0.85 * Smooth(0.25, 1.0, corner));
  // The sun: a dazzling disc and a wide halo.
  const double d = std::hypot(x - kSun.x(), (y - kSun.y()) * 1.05);
  const double halo = 0.95 * std::exp(-d / 55.0) + 0.35 * std::exp(-d / 140.0);
  sky = Mix(sky, {255, 255, 255}, std::clamp(halo, 0.0, 1.0));
  if (d < 17) sky = {255, 255, 255};
  // Lens-flare rings along a line from the sun down to the right.
  struct Ring {
    double t, radius, width, strength;
  };
  const Ring rings[] = {{0.55, 13, 2.2, 0.28}, {0.95, 22, 2.8, 0.22}, {1.4, 9, 7, 0.20},
                        {1.75, 34, 3.2, 0.18}};
  const QPointF direction(170, 120);
  for (const Ring& ring : rings) {
    const QPointF c = kSun + direction * ring.t;
    const double off = std::abs(std::hypot(x - c.x(), y - c.y()) - ring.radius);
    const double glow = ring.strength * std::exp(-(off * off) / (ring.width * ring.width));
    sky = Mix(sky, {235, 255, 255}, glow);
  }
  return sky;
}

// The colours a picture uses most, to make a palette of count entries.
QList<QRgb> MostUsed(const QImage& indexed, const QList<std::uint8_t>& regions,
                     std::uint8_t region, int count) {
  QList<qsizetype> uses(indexed.colorCount(), 0);
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* line = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width(); ++x) {
      if (regions[y * indexed.width() + x] == region) ++uses[line[x]];
    }
  }
  QList<int> order(indexed.colorCount());
  for (int i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return uses[a] > uses[b]; });
  QList<QRgb> palette;
  for (int i = 0; i < order.size() && i < count && uses[order[i]] > 0; ++i) {
    palette.append(indexed.color(order[i]));
  }
  return palette;
}

// Which pixels the silhouette covers (1) and which are sky (0), at a scale.
QList<std::uint8_t> SilhouetteRegions(int scale) {
  const QImage mask = SilhouetteMask(scale);
  QList<std::uint8_t> regions(qsizetype(mask.width()) * mask.height());
  for (int y = 0; y < mask.height(); ++y) {
    const uchar* line = mask.constScanLine(y);
    for (int x = 0; x < mask.width(); ++x) regions[y * mask.width() + x] = line[x] >= 128 ? 1 : 0;
  }
  return regions;
}

// An end picture's sky, painted pixel by pixel from its colour at each point
// of the picture at size 1, so that both sizes show the same sky.
template <typename SkyAt>
QImage PaintedSky(int scale, SkyAt skyAt) {
  QImage picture(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) line[x] = skyAt((x + 0.5) / scale, (y + 0.5) / scale);
  }
  return picture;
}

}  // namespace

QImage DrawVictory(int scale) {
  QImage picture = PaintedSky(scale, [](double u, double v) {
    const Rgb sky = VictorySky(u, v);
    return qRgb(qBound(0, int(sky.r), 255), qBound(0, int(sky.g), 255), qBound(0, int(sky.b), 255));
  });
  {
    // The silhouette in gold, warming to orange towards the foot of the
    // picture, with its details picked out in orange.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QLinearGradient gold(0, 125, 0, kHeight);
    gold.setColorAt(0.0, QColor(255, 216, 56));
    gold.setColorAt(0.5, QColor(255, 213, 24));
    gold.setColorAt(0.85, QColor(255, 210, 4));
    gold.setColorAt(1.0, QColor(255, 185, 0));
    painter.fillPath(Silhouette(), gold);
    DrawCastleDetails(painter, QColor(255, 150, 0));
  }
  const QList<std::uint8_t> regions = SilhouetteRegions(scale);
  const QList<QRgb> gold = {qRgb(255, 213, 51), qRgb(255, 213, 0), qRgb(255, 170, 0),
                            qRgb(255, 128, 0),  qRgb(255, 170, 51), qRgb(255, 255, 102)};
  // First pass over the full palette, then keep the sky colours used most.
  const QImage first = Dither(picture, {LevelPalette(), gold}, regions);
  const QList<QRgb> sky = MostUsed(first, regions, 0, 43 - static_cast<int>(gold.size()));
  return Dither(picture, {sky, gold}, regions);
}

QImage DrawDefeat(int scale) {
  const QImage picture = PaintedSky(scale, [](double u, double v) {
    // Dark red at the horizon, fading to black towards the top edge.
    double red = 200 * std::pow(Smooth(-10, 205, v), 1.4);
    // Dark specks of smoke rising above and beside the castle, in a plume
    // that widens and drifts to the right as it rises.
    const double rise = std::clamp((200 - v) / 180, 0.0, 1.0);
    const double plumeX = 262 + 60 * rise * rise;
    const double plumeWidth = 30 + 110 * rise;
    const double inPlume = std::exp(-std::pow((u - plumeX) / plumeWidth, 2));
    const double puffs = FractalNoise(u / 9, (v + 0.4 * u) / 7, 51, 3);
    const double speck = LatticeValue(static_cast<int>(u / 2.5), static_cast<int>(v / 2.5), 52);
    if (puffs > 0.58 && speck < 0.55 * inPlume) red *= 0.25;
    return qRgb(qBound(0, int(red), 255), 0, 0);
  });
  const QList<std::uint8_t> regions = SilhouetteRegions(scale);
  const QList<QRgb> sky = {qRgb(0, 0, 0), qRgb(51, 0, 0), qRgb(102, 0, 0), qRgb(153, 0, 0),
                           qRgb(204, 0, 0)};
  return Dither(picture, {sky, {qRgb(0, 0, 0)}}, regions);
}

}  // namespace orvanta::picgen
