#include "map.h"

#include "dither.h"
#include "mapsheets.h"
#include "noise.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvanta::picgen {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 400;
constexpr double kLinkWidth = 8.0;

// A castle's site may land anywhere under its button but this near its edge.
constexpr double kSiteInsetPx = 2.0;
// How much of each button stands on land.
constexpr double kButtonLandShare = 0.6;
// The stretch of each main island is measured every so many km over land.
constexpr double kStretchSampleKm = 8.0;
// Shikoku's drawn land against Kyushu's, at the least (0.51 on the earth).
// The buttons of 肥前, 豊後 and 薩摩 hold Kyushu at about 0.6 px per km,
// and Shikoku has only the sea between Kyushu's east coast and Kii's west
// coast, some 105 px on its rows for its 250 km, so it is drawn at about
// 0.43 px per km across and, to keep its size, up to 0.55 from north to
// south.
constexpr double kShikokuAreaShare = 0.35;

// The colours of the map.
const QList<QRgb> kLandColours = {qRgb(51, 85, 102),  qRgb(51, 85, 153),  qRgb(102, 85, 102),
                                  qRgb(102, 85, 153), qRgb(51, 128, 153), qRgb(51, 128, 102)};
const QList<QRgb> kSeaColours = {qRgb(153, 170, 204), qRgb(153, 128, 204), qRgb(204, 170, 204),
                                 qRgb(153, 170, 153)};
const QRgb kLinkColour = qRgb(255, 0, 0);

enum Region : std::uint8_t { kSea = 0, kLand = 1, kLink = 2 };

// The lake east of 京 is not part of the coastline data (it holds only the
// sea's shores), so it is drawn here, in map pixels: widest in its northern
// half, narrowing to a thin southern tail, about three times as long as it
// is wide, and well clear of the bay to its south-east.
QPolygonF LakeOutline() {
  const QList<QPointF> corners = {{279, 152}, {284, 154}, {286.5, 157.5}, {287, 162}, {286, 167.5},
                                  {284, 172}, {281.5, 175.5}, {279, 179}, {277.5, 182.5}, {276.5, 186},
                                  {274.5, 188.5}, {272.5, 187.5}, {272.5, 183.5}, {273, 179}, {273, 174.5},
                                  {272, 169}, {271.5, 163.5}, {272, 158.5}, {274, 154.5}};
  // Round the corners with one pass of corner cutting.
  QPolygonF smooth;
  for (int i = 0; i < corners.size(); ++i) {
    const QPointF a = corners[i], b = corners[(i + 1) % corners.size()];
    smooth << a * 0.75 + b * 0.25 << a * 0.25 + b * 0.75;
  }
  return smooth;
}


double Cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

bool SegmentsCross(QPointF a, QPointF b, QPointF c, QPointF d) {
  const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool RingsCross(const QPolygonF& p, const QPolygonF& q) {
  if (!p.boundingRect().intersects(q.boundingRect())) return false;
  for (int i = 0; i < p.size(); ++i) {
    for (int j = 0; j < q.size(); ++j) {
      if (SegmentsCross(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()])) return true;
    }
  }
  return InsideRing(p[0], q) || InsideRing(q[0], p);
}

// How much of the picture at size 1 the ring covers, in px².
double DrawnArea(const QPolygonF& ring) {
  QImage cover(kWidth, kHeight, QImage::Format_Grayscale8);
  cover.fill(0);
  QPainter painter(&cover);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPolygon(ring);
  painter.end();
  double area = 0;
  for (int y = 0; y < kHeight; ++y) {
    const uchar* line = cover.constScanLine(y);
    for (int x = 0; x < kWidth; ++x) area += line[x] / 255.0;
  }
  return area;
}

bool SelfCrossing(const QPolygonF& ring) {
  const int n = static_cast<int>(ring.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
    }
  }
  return false;
}

}  // namespace

const QList<MapLink>& MapLinks() {
  static const QList<MapLink> links = {
      {1, 2, 0.08},   {1, 4, -0.08},  {1, 9, 0.08},   {2, 3, -0.08},  {2, 4, 0.08},
      {3, 5, -0.08},  {4, 6, -0.08},  {5, 6, 0.08},   {5, 7, -0.08},  {6, 7, 0.08},
      {7, 8, 0.08},   {9, 10, -0.08}, {9, 11, -0.08}, {10, 11, 0.08}, {10, 12, -0.08},
      {12, 13, 0.08}, {12, 14, -0.08}, {13, 14, 0.08},
  };
  return links;
}

namespace {

// Draws every link as a curve between the two castles' button centres, with
// the painter's pen and no fill.
void DrawLinks(QPainter& painter, const QList<Castle>& castles) {
  painter.setBrush(Qt::NoBrush);
  for (const MapLink& link : MapLinks()) {
    const QPointF a = castles[link.a - 1].ButtonCentre();
    const QPointF b = castles[link.b - 1].ButtonCentre();
    const QPointF d = b - a;
    QPainterPath path(a);
    path.quadTo((a + b) / 2 + link.bend * QPointF(d.y(), -d.x()), b);
    painter.drawPath(path);
  }
}

// Kyushu and Shikoku keep to the general limits. Honshu cannot: its
// buttons put 北ノ庄, 岐阜 and 浜松 about 1.1 px per km apart, twice the
// scale of the west, where 安芸, 姫路 and 京 stand 0.45 px per km apart, and
// the north-east must fit between 米沢 and the top edge at about 0.23 px per
// km. The affine map that carries the sites of 北ノ庄, 岐阜 and 春日山
// onto their buttons stretches at least 2 to 1 even with each site anywhere
// under its button (4.6 to 1 with each at its button's centre), and that
// triangle covers much of the island's middle. Kii adds to it: the sites of
// 京, 岐阜 and 浜松 reach their buttons by a turn of 45° at 0.72 px per km,
// which brings the mouth of Ise Bay down level with southern Shikoku, so
// Kii, to reach well past it with the Kii channel still open, is drawn
// about twice as long as it is wide. Honshu's limits are what this layout
// reaches, rounded up a little, so that the map cannot get worse unseen.
StretchLimits LimitsOf(const QString& island) {
  if (island == QLatin1String("honshu")) return {2.42, 3.15, 3.05};
  return {};
}

}  // namespace

MapLayout BuildMapLayout(const QString& coastlinePath, const QString& castlesPath,
                         const QString& landmarksPath, QTextStream& report) {
  const QList<Island> islands = LoadCoastline(coastlinePath);
  MapLayout layout;
  layout.castles = LoadCastles(castlesPath);
  layout.landmarks = SnapLandmarks(LoadLandmarks(landmarksPath), islands, 12.0);
  for (const Landmark& landmark : layout.landmarks) {
    if (std::isnan(landmark.pixel.x())) {
      throw std::runtime_error(("landmark without a pixel: " + landmark.name).toStdString());
    }
  }
  layout.lake = LakeOutline();

  const std::vector<IslandSheet> sheets =
      FitIslandSheets(islands, layout.castles, layout.landmarks, report);
  QStringList mains;
  for (const IslandSheet& sheet : sheets) mains.append(sheet.island);
  // Where the landmarks land: they pull softly, against the castles and
  // the sheet's stiffness.
  for (const Landmark& landmark : layout.landmarks) {
    const int sheet = static_cast<int>(mains.indexOf(CarryingIsland(landmark.island, islands)));
    const QPointF landed = sheets[sheet].warp.Map(Project(landmark.place));
    layout.landmarksLanded.append(landed);
    report << QStringLiteral("landmark %1: lands at %2, %3 (pulled to %4, %5)\n")
                  .arg(landmark.name).arg(landed.x(), 0, 'f', 1).arg(landed.y(), 0, 'f', 1)
                  .arg(landmark.pixel.x()).arg(landmark.pixel.y());
  }
  for (const IslandSheet& sheet : sheets) {
    const QString& main = sheet.island;
    const QRectF& domain = sheet.domain;
    const MeshWarp& warp = sheet.warp;

    // The sheet must not fold anywhere.
    double smallest = std::numeric_limits<double>::infinity();
    for (int t = 0; t < warp.TriangleCount(); ++t) {
      const double determinant = warp.TriangleJacobian(t).Determinant();
      smallest = std::min(smallest, determinant);
      if (!(determinant > 0)) layout.folds << warp.Map(warp.TriangleCentre(t));
    }
    report << QStringLiteral("%1: a sheet of %2 triangles, %3 castles and %4 landmarks pinned, "
                             "smallest Jacobian %5 px²/km²\n")
                  .arg(main).arg(warp.TriangleCount()).arg(sheet.castles).arg(sheet.landmarks)
                  .arg(smallest, 0, 'f', 4);
    if (!(smallest > 0)) layout.problems << QStringLiteral("the sheet of %1 folds").arg(main);

    // How much the island is stretched.
    const Island* island = nullptr;
    for (const Island& candidate : islands) {
      if (candidate.name == main) island = &candidate;
    }
    const StretchFigures figures = MeasureStretch(warp, *island, kStretchSampleKm);
    const QPointF worst = warp.Map(figures.worstAt);
    report << QStringLiteral("%1: stretch ratio median %2, 95th percentile %3, max %4 at pixel %5, %6; "
                             "scale %7 to %8 px/km (5th to 95th percentile), spread %9; %10 samples\n")
                  .arg(main).arg(figures.medianRatio, 0, 'f', 2).arg(figures.ratio95, 0, 'f', 2)
                  .arg(figures.maxRatio, 0, 'f', 2).arg(worst.x(), 0, 'f', 0).arg(worst.y(), 0, 'f', 0)
                  .arg(figures.scale5, 0, 'f', 3).arg(figures.scale95, 0, 'f', 3)
                  .arg(figures.ScaleSpread(), 0, 'f', 2).arg(figures.samples);
    layout.problems << StretchProblems(main, figures, LimitsOf(main));
    layout.stretch.append({main, figures, LimitsOf(main)});

    // Lines every half degree, to show how the sheet bends.
    const QRectF inner = domain.adjusted(1, 1, -1, -1);
    for (double major = 0; major <= 13; major += 0.5) {
      QPolygonF meridian, parallel;
      for (double minor = 0; minor <= 13; minor += 0.02) {
        const QPointF onMeridian = Project({129.5 + major, 29.5 + minor});
        const QPointF onParallel = Project({129.5 + minor, 29.5 + major});
        if (inner.contains(onMeridian)) meridian << warp.Map(onMeridian);
        if (inner.contains(onParallel)) parallel << warp.Map(onParallel);
      }
      layout.graticule << meridian << parallel;
    }
  }

  // Small islands must lie whole inside the picture and leave the band of
  // sea along the bottom clear, where the captions stand.
  const QRectF picture(1, 1, kWidth - 2, 344);
  auto warpRing = [&](const Island& island, int sheet) {
    QPolygonF ring;
    for (const GeoPoint& point : island.ring) ring << sheets[sheet].warp.Map(Project(point));
    return ring;
  };
  QList<QPolygonF> mainRings;
  for (const QString& main : mains) {
    for (const Island& island : islands) {
      if (island.name == main) mainRings.append(warpRing(island, mains.indexOf(main)));
    }
  }
  // How much land each main island covers in the picture.
  for (MapLayout::IslandStretch& main : layout.stretch) {
    main.drawnArea = DrawnArea(mainRings[mains.indexOf(main.island)]);
    report << QStringLiteral("%1: drawn area %2 px² at size 1\n").arg(main.island).arg(main.drawnArea, 0, 'f', 0);
  }
  const double shikokuShare = layout.stretch[mains.indexOf(QStringLiteral("shikoku"))].drawnArea /
                              layout.stretch[mains.indexOf(QStringLiteral("kyushu"))].drawnArea;
  report << QStringLiteral("shikoku: %1 of kyushu's drawn area\n").arg(shikokuShare, 0, 'f', 3);
  if (!(shikokuShare >= kShikokuAreaShare)) {
    layout.problems << QStringLiteral("shikoku is drawn %1 the size of kyushu (at least %2)")
                           .arg(shikokuShare, 0, 'f', 3).arg(kShikokuAreaShare);
  }
  for (const Island& island : islands) {
    QPolygonF ring;
    if (IsMainIsland(island.name)) {
      ring = mainRings[mains.indexOf(island.name)];
    } else {
      // A small island follows the nearest main island whose sheet keeps it
      // off the other main islands; an island between two sheets could
      // otherwise be carried onto the other's coast.
      QRectF box;
      for (const GeoPoint& point : island.ring) box |= QRectF(Project(point), QSizeF(1e-6, 1e-6));
      bool placed = false;
      for (const QString& main : MainIslandsByDistance(island, islands)) {
        const int sheet = mains.indexOf(main);
        if (!sheets[sheet].domain.contains(box)) continue;
        ring = warpRing(island, sheet);
        bool apart = true;
        for (const QPolygonF& mainRing : mainRings) apart = apart && !RingsCross(ring, mainRing);
        if (apart) {
          placed = true;
          break;
        }
      }
      if (!placed) {
        report << QStringLiteral("%1 (%2 km²) cannot be kept off the main islands: left out\n")
                      .arg(island.name).arg(island.areaKm2);
        continue;
      }
      if (!picture.contains(ring.boundingRect())) {
        report << QStringLiteral("%1 (%2 km²) falls outside the picture: left out\n")
                      .arg(island.name).arg(island.areaKm2);
        continue;
      }
    }
    if (SelfCrossing(ring)) layout.problems << QStringLiteral("the coast of %1 crosses itself").arg(island.name);
    layout.land.append(ring);
    layout.landNames.append(island.name);
  }
  // Islands must stay apart: coasts unbroken, no island pushed onto another.
  for (int i = 0; i < layout.land.size(); ++i) {
    for (int j = i + 1; j < layout.land.size(); ++j) {
      if (RingsCross(layout.land[i], layout.land[j])) {
        layout.problems << QStringLiteral("%1 and %2 overlap on the map")
                               .arg(layout.landNames[i], layout.landNames[j]);
      }
    }
  }

  QRectF bounds;
  for (const QPolygonF& ring : layout.land) bounds = bounds.united(ring.boundingRect());
  report << QStringLiteral("land spans x %1 to %2, y %3 to %4\n")
                .arg(bounds.left(), 0, 'f', 0).arg(bounds.right(), 0, 'f', 0)
                .arg(bounds.top(), 0, 'f', 0).arg(bounds.bottom(), 0, 'f', 0);

  auto onLand = [&](QPointF p) {
    if (layout.lake.containsPoint(p, Qt::OddEvenFill)) return false;
    for (const QPolygonF& ring : layout.land) {
      if (InsideRing(p, ring)) return true;
    }
    return false;
  };
  for (const Castle& castle : layout.castles) {
    const QRectF button = castle.Button();
    const QPointF centre = button.center();
    const QPointF landed = sheets[mains.indexOf(IslandOfCastle(castle.index))].warp.Map(Project(castle.site));
    report << QStringLiteral("castle %1 %2: the site lands %3 px right and %4 px below the button's centre\n")
                  .arg(castle.index).arg(castle.name).arg(landed.x() - centre.x(), 0, 'f', 1)
                  .arg(landed.y() - centre.y(), 0, 'f', 1);
    if (!button.adjusted(kSiteInsetPx, kSiteInsetPx, -kSiteInsetPx, -kSiteInsetPx).contains(landed)) {
      layout.problems << QStringLiteral("the site of %1 is not under its button").arg(castle.name);
    }
    // Land under most of the button, and all around its centre, where the
    // links meet.
    int land = 0, all = 0;
    for (double y = button.top() + 0.5; y < button.bottom(); y += 1) {
      for (double x = button.left() + 0.5; x < button.right(); x += 1) {
        ++all;
        land += onLand({x, y}) ? 1 : 0;
      }
    }
    report << QStringLiteral("button %1 %2: %3% on land\n")
                  .arg(castle.index).arg(castle.name).arg(100.0 * land / all, 0, 'f', 0);
    if (land < kButtonLandShare * all) {
      layout.problems << QStringLiteral("%1's button stands mostly at sea").arg(castle.name);
    }
    const QPointF corner = QPointF(centre.toPoint()) + QPointF(0.5, 0.5);
    for (int dy = -kLandAroundButtonCentrePx; dy <= kLandAroundButtonCentrePx; ++dy) {
      for (int dx = -kLandAroundButtonCentrePx; dx <= kLandAroundButtonCentrePx; ++dx) {
        if (!onLand(corner + QPointF(dx, dy))) {
          layout.problems << QStringLiteral("%1 stands at sea").arg(castle.name);
          dy = dx = kLandAroundButtonCentrePx + 1;
        }
      }
    }
  }
  return layout;
}

QImage DrawMap(const MapLayout& layout, int scale) {
  const int width = kWidth * scale, height = kHeight * scale;

  // How much of each pixel is land, with the lake cut out.
  QImage cover(width, height, QImage::Format_Grayscale8);
  cover.fill(0);
  {
    QPainter painter(&cover);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    QPainterPath land;
    land.setFillRule(Qt::WindingFill);
    for (const QPolygonF& ring : layout.land) land.addPolygon(ring);
    painter.fillPath(land, Qt::white);
    QPainterPath lake;
    lake.addPolygon(layout.lake);
    painter.fillPath(lake, Qt::black);
  }
  // The links, drawn hard-edged so that they stay pure red.
  QImage links(width, height, QImage::Format_Grayscale8);
  links.fill(0);
  {
    QPainter painter(&links);
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::white, kLinkWidth, Qt::SolidLine, Qt::RoundCap));
    DrawLinks(painter, layout.castles);
  }

  QImage colour(width, height, QImage::Format_RGB32);
  QList<std::uint8_t> regions(qsizetype(width) * height, kSea);
  for (int y = 0; y < height; ++y) {
    const uchar* coverLine = cover.constScanLine(y);
    const uchar* linkLine = links.constScanLine(y);
    QRgb* out = reinterpret_cast<QRgb*>(colour.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Texture coordinates in map pixels at size 1, so that both sizes
      // show the same pattern.
      const double u = (x + 0.5) / scale, v = (y + 0.5) / scale;
      // A coast pixel only partly covered by land falls to land or sea by a
      // random threshold, which roughens the shore by a pixel or so.
      const double threshold = 40 + 175 * LatticeValue(x, y, 7);
      std::uint8_t region = coverLine[x] > threshold ? kLand : kSea;
      if (linkLine[x] > 127) region = kLink;
      regions[y * width + x] = region;
      if (region == kLand) {
        // Dark slate blue, drifting a little between greener and more
        // violet tracts.
        const double green = FractalNoise(u / 38, v / 38, 11, 3) - 0.5;
        const double blue = FractalNoise(u / 23, v / 23, 12, 3) - 0.5;
        out[x] = qRgb(qBound(0, int(70 - 34 * green), 255), qBound(0, int(100 + 48 * green), 255),
                      qBound(0, int(126 + 60 * blue), 255));
      } else if (region == kSea) {
        // Light greyish lavender with a faint swell.
        const double swell = FractalNoise(u / 30, v / 12, 21, 3) - 0.5;
        const double tint = FractalNoise(u / 45, v / 45, 22, 2) - 0.5;
        out[x] = qRgb(qBound(0, int(157 + 18 * tint), 255), qBound(0, int(167 + 16 * swell), 255),
                      qBound(0, int(201 + 10 * swell), 255));
      } else {
        out[x] = kLinkColour;
      }
    }
  }
  return Dither(colour, {kSeaColours, kLandColours, {kLinkColour}}, regions);
}

QImage DrawMapOverlay(const MapLayout& layout) {
  // Plain colours and outlines: easier to judge shapes by than the dithered map.
  constexpr int kScale = 3;
  QImage overlay(kWidth * kScale, kHeight * kScale, QImage::Format_RGB32);
  overlay.fill(QColor(200, 210, 235));
  QPainter painter(&overlay);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(kScale, kScale);
  painter.setPen(QPen(Qt::black, 0.3));
  painter.setBrush(QColor(90, 110, 140));
  for (const QPolygonF& ring : layout.land) painter.drawPolygon(ring);
  painter.setBrush(QColor(200, 210, 235));
  painter.drawPolygon(layout.lake);
  painter.setPen(QPen(QColor(255, 255, 255, 120), 0.3));
  for (const QPolygonF& line : layout.graticule) painter.drawPolyline(line);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 128, 0));
  for (const QPointF& fold : layout.folds) painter.drawEllipse(fold, 0.6, 0.6);
  painter.setPen(QPen(QColor(255, 0, 0, 160), 2));
  DrawLinks(painter, layout.castles);
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(4);
  painter.setFont(font);
  for (const Castle& castle : layout.castles) {
    const QRectF button = castle.Button();
    painter.setPen(QPen(Qt::yellow, 0.5));
    painter.drawRect(button);
    painter.drawText(button.topLeft() + QPointF(2.5, 5), castle.name);
  }
  for (const Landmark& landmark : layout.landmarks) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::green);
    painter.drawEllipse(landmark.pixel, 1, 1);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.drawText(landmark.pixel + QPointF(1.5, -0.5), landmark.name);
  }
  painter.setPen(QPen(QColor(0, 0, 0, 80), 0.2));
  for (int x = 0; x <= kWidth; x += 20) painter.drawLine(QPointF(x, 0), QPointF(x, kHeight));
  for (int y = 0; y <= kHeight; y += 20) painter.drawLine(QPointF(0, y), QPointF(kWidth, y));
  return overlay;
}

}  // namespace orvanta::picgen
