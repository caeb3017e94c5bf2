/*
 * Loads the coastline JSON and the castle and landmark tables into flat km coordinates, and
 * measures what a mesh warp does to the shape of an island. Every reader reports a bad file by
 * throwing std::runtime_error through Fail, so a caller never receives partly read data. Project
 * is the single bridge from degrees to km, and the distance, inside and stretch routines all work
 * on its output. LoadCastles takes each site from its table but the button's place from
 * ui::kCastlePlaces, so the table's rows must come in province order. MeasureStretch samples the
 * warp's Jacobian on a grid inside an island's ring, and StretchProblems turns those figures into
 * sentences against the limits.
 */
#include "mapgeometry.h"

#include "castle_places.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <vector>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace orvanta::picgen {
namespace {

// Length of one degree of arc on a sphere of radius 6371 km, about 111.19 km.
constexpr double kKmPerDegree = std::numbers::pi / 180.0 * 6371.0;
constexpr double kReferenceLon = 136.0;
constexpr double kReferenceLat = 35.0;

// Callers treat any failure as fatal: nothing is returned, and the message names the file and the
// cause.
[[noreturn]] void Fail(const QString& message) {
  throw std::runtime_error(message.toStdString());
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read %1").arg(path));
  return file.readAll();
}

// Rows of a tab-separated table, without blank and comment lines.
QList<QStringList> ReadTable(const QString& path, int columns) {
  QList<QStringList> rows;
  // Lines are split on '\n' only; trimmed() below also strips a trailing '\r', so CRLF files read
  // the same.
  const QStringList lines = QString::fromUtf8(ReadFile(path)).split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // SkipEmptyParts merges adjacent tabs, so a blank field cannot be written and shortens the row
    // until it fails the count check. The reported line number i + 1 counts blank and comment
    // lines, so it matches the file.
    QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    if (fields.size() != columns) {
      Fail(QStringLiteral("%1:%2: expected %3 tab-separated fields").arg(path).arg(i + 1).arg(columns));
    }
    rows.append(fields);
  }
  return rows;
}

double ToNumber(const QString& text, const QString& where) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) Fail(QStringLiteral("%1: not a number: %2").arg(where, text));
  return value;
}

QList<QPointF> ProjectRing(const Island& island) {
  QList<QPointF> ring;
  ring.reserve(island.ring.size());
  for (const GeoPoint& p : island.ring) ring.append(Project(p));
  return ring;
}

// The ring is not closed by a repeated point, so the last segment wraps from the final vertex back
// to the first. An empty ring gives infinity.
double DistanceToRing(QPointF p, const QList<QPointF>& ring) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < ring.size(); ++i) {
    best = std::min(best, SegmentDistance(p, ring[i], ring[(i + 1) % ring.size()]));
  }
  return best;
}

}  // namespace

QPointF Project(GeoPoint point) {
  // The cosine of the reference latitude, not the point's own, so the x scale is fixed: one degree
  // of longitude is about 111.19 * cos 35° ≈ 91.08 km everywhere. For example, 137°E 36°N projects
  // to about (91.1, -111.2), with north giving negative y.
  const double cosLat = std::cos(kReferenceLat * std::numbers::pi / 180.0);
  return {(point.lon - kReferenceLon) * kKmPerDegree * cosLat,
          (kReferenceLat - point.lat) * kKmPerDegree};
}

QRectF Castle::Button() const {
  // Example: a buttonLeft of 1500 twips puts the button's left edge at 100 px.
  constexpr double kTwipsPerPixel = 15.0;
  return {leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel, ui::kCastleButtonWidth / kTwipsPerPixel,
          ui::kCastleButtonHeight / kTwipsPerPixel};
}

QList<Island> LoadCoastline(const QString& path) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(ReadFile(path), &error);
  if (error.error != QJsonParseError::NoError) {
    Fail(QStringLiteral("%1: %2").arg(path, error.errorString()));
  }
  QList<Island> islands;
  // A missing "islands" key gives an empty array. The main-island check below then fails, so an
  // empty file is never accepted.
  for (const QJsonValue& value : document.object().value(QStringLiteral("islands")).toArray()) {
    const QJsonObject object = value.toObject();
    Island island;
    island.name = object.value(QStringLiteral("name")).toString();
    island.areaKm2 = object.value(QStringLiteral("areaKm2")).toDouble();
    const QJsonArray ring = object.value(QStringLiteral("ring")).toArray();
    for (const QJsonValue& point : ring) {
      const QJsonArray pair = point.toArray();
      if (pair.size() != 2) Fail(QStringLiteral("%1: bad point in %2").arg(path, island.name));
      // The first element is read as longitude and the second as latitude, matching GeoPoint's
      // order.
      island.ring.append({pair[0].toDouble(), pair[1].toDouble()});
    }
    // The file closes each ring by repeating its first point; drop the repeat.
    if (island.ring.size() > 1 && island.ring.front().lon == island.ring.back().lon &&
        island.ring.front().lat == island.ring.back().lat) {
      island.ring.removeLast();
    }
    // This runs after the repeat is dropped, so every accepted ring has at least four distinct
    // vertices and a non-empty name.
    if (island.name.isEmpty() || island.ring.size() < 4) {
      Fail(QStringLiteral("%1: degenerate island %2").arg(path, island.name));
    }
    islands.append(island);
  }
  // The sheets and IslandOfCastle look these three islands up by name, so each one must be
  // present.
  for (const char* main : {"honshu", "kyushu", "shikoku"}) {
    bool found = false;
    for (const Island& island : islands) found = found || island.name == QLatin1String(main);
    if (!found) Fail(QStringLiteral("%1: no island %2").arg(path, QLatin1String(main)));
  }
  return islands;
}

QList<Castle> LoadCastles(const QString& path) {
  QList<Castle> castles;
  for (const QStringList& row : ReadTable(path, 4)) {
    Castle castle;
    castle.index = static_cast<int>(ToNumber(row[0], path));
    castle.name = row[1];
    castle.site = {ToNumber(row[2], path), ToNumber(row[3], path)};
    castles.append(castle);
  }
  // The count and the order check below make row i the castle of index i + 1, which is what lets
  // kCastlePlaces be indexed by i.
  if (castles.size() != ui::kCastlePlaceCount) {
    Fail(QStringLiteral("%1: expected %2 castles").arg(path).arg(ui::kCastlePlaceCount));
  }
  for (int i = 0; i < castles.size(); ++i) {
    if (castles[i].index != i + 1) Fail(QStringLiteral("%1: castles out of order").arg(path));
    // The button stands where the main window puts it.
    castles[i].leftTwips = ui::kCastlePlaces[i].buttonLeft;
    castles[i].topTwips = ui::kCastlePlaces[i].buttonTop;
  }
  return castles;
}

QList<Landmark> LoadLandmarks(const QString& path) {
  QList<Landmark> landmarks;
  for (const QStringList& row : ReadTable(path, 6)) {
    // A pixel of "-" is left open for the design aid to suggest.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only column 4 is tested for "-". When it matches, column 5 is not parsed and the pixel is
    // NaN in both coordinates.
    const QPointF pixel = row[4] == QLatin1String("-")
                              ? QPointF(nan, nan)
                              : QPointF(ToNumber(row[4], path), ToNumber(row[5], path));
    landmarks.append({row[0], row[1], {ToNumber(row[2], path), ToNumber(row[3], path)}, pixel});
  }
  return landmarks;
}

// Indices 1 to 10 go to honshu, 11 to shikoku, and anything above 11 to kyushu. An index of 0 or
// below also falls to honshu.
QString IslandOfCastle(int castleIndex) {
  if (castleIndex <= 10) return QStringLiteral("honshu");
  if (castleIndex == 11) return QStringLiteral("shikoku");
  return QStringLiteral("kyushu");
}

QList<Landmark> SnapLandmarks(const QList<Landmark>& landmarks, const QList<Island>& islands,
                              double maxDistanceKm) {
  QList<Landmark> snapped;
  for (Landmark landmark : landmarks) {
    const Island* island = nullptr;
    for (const Island& candidate : islands) {
      // If two islands share a name, the later one is used.
      if (candidate.name == landmark.island) island = &candidate;
    }
    if (!island) Fail(QStringLiteral("landmark %1: no island %2").arg(landmark.name, landmark.island));
    const QPointF place = Project(landmark.place);
    double best = std::numeric_limits<double>::infinity();
    GeoPoint nearest;
    // Only vertices are candidates, so the snapped place is always an exact ring vertex. Distances
    // are compared in projected km.
    for (const GeoPoint& vertex : island->ring) {
      const QPointF d = Project(vertex) - place;
      const double distance = std::hypot(d.x(), d.y());
      if (distance < best) {
        best = distance;
        nearest = vertex;
      }
    }
    // Example: with maxDistanceKm 5, a landmark whose nearest vertex lies 7.3 km away fails with
    // "7.3 km".
    if (best > maxDistanceKm) {
      Fail(QStringLiteral("landmark %1 lies %2 km off the coast of %3")
               .arg(landmark.name).arg(best, 0, 'f', 1).arg(landmark.island));
    }
    landmark.place = nearest;
    snapped.append(landmark);
  }
  return snapped;
}

double SegmentDistance(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  // t is the projection parameter, clamped so the nearest point stays on the segment. A
  // zero-length segment measures to a. Example: p (1,1), a (0,0) and b (2,0) give t 0.5 and a
  // distance of 1.
  const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
  const QPointF d = p - (a + t * ab);
  return std::hypot(d.x(), d.y());
}

bool InsideRing(QPointF point, const QList<QPointF>& ring) {
  bool inside = false;
  // Even-odd crossing test in which j trails i, so the closing edge from the last vertex to the
  // first is included. The straddle condition excludes horizontal edges, so the division never
  // sees b.y() == a.y(). A point lying exactly on an edge may count either way.
  for (int i = 0, j = static_cast<int>(ring.size()) - 1; i < ring.size(); j = i++) {
    const QPointF& a = ring[i];
    const QPointF& b = ring[j];
    if ((a.y() > point.y()) != (b.y() > point.y()) &&
        point.x() < (b.x() - a.x()) * (point.y() - a.y()) / (b.y() - a.y()) + a.x()) {
      inside = !inside;
    }
  }
  return inside;
}

namespace {

// The value below which the given share of the sorted values lie.
double Percentile(const std::vector<double>& sorted, double share) {
  // Nearest rank, 1-based: rank = ceil(share * n), clamped to 1..n. Example: for n = 20 and share
  // 0.95, rank 19 picks sorted[18]; for n = 5 and share 0.5, rank 3 picks the middle value. The
  // vector must not be empty.
  const auto rank = static_cast<std::size_t>(std::ceil(share * double(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

StretchFigures MeasureStretch(const MeshWarp& warp, const Island& island, double stepKm) {
  const QList<QPointF> ring = ProjectRing(island);
  // The box starts as the first point and grows to cover every vertex, in km.
  QRectF box(ring.front(), ring.front());
  for (const QPointF& p : ring) {
    box.setLeft(std::min(box.left(), p.x()));
    box.setRight(std::max(box.right(), p.x()));
    box.setTop(std::min(box.top(), p.y()));
    box.setBottom(std::max(box.bottom(), p.y()));
  }
  std::vector<double> ratios, scales;
  StretchFigures figures;
  // The grid is anchored at the projection's origin, so that every island
  // is sampled at the same places whatever its extent.
  for (double y = std::floor(box.top() / stepKm) * stepKm; y <= box.bottom(); y += stepKm) {
    for (double x = std::floor(box.left() / stepKm) * stepKm; x <= box.right(); x += stepKm) {
      if (!InsideRing({x, y}, ring)) continue;
      const Jacobian2 jacobian = warp.JacobianAt({x, y});
      const double ratio = jacobian.StretchRatio();
      // The first sample always sets the worst point. Strict > keeps the earliest sample on ties,
      // and an infinite ratio from a flipped triangle becomes the maximum.
      if (ratios.empty() || ratio > figures.maxRatio) {
        figures.maxRatio = ratio;
        figures.worstAt = {x, y};
      }
      ratios.push_back(ratio);
      scales.push_back(jacobian.Scale());
    }
  }
  // An island smaller than the grid step can catch no sample at all. Failing here also keeps
  // Percentile from seeing an empty vector.
  if (ratios.empty()) Fail(QStringLiteral("%1: no land to measure").arg(island.name));
  std::sort(ratios.begin(), ratios.end());
  std::sort(scales.begin(), scales.end());
  figures.samples = static_cast<int>(ratios.size());
  // Nearest rank, not an average of the two middle values.
  figures.medianRatio = Percentile(ratios, 0.5);
  figures.ratio95 = Percentile(ratios, 0.95);
  figures.scale5 = Percentile(scales, 0.05);
  figures.scale95 = Percentile(scales, 0.95);
  return figures;
}

QStringList StretchProblems(const QString& island, const StretchFigures& figures,
                            const StretchLimits& limits) {
  QStringList problems;
  // Writing each test as a negated <= makes a NaN figure count as a problem too, as does an
  // infinite one.
  if (!(figures.ratio95 <= limits.ratio95)) {
    problems << QStringLiteral("%1 is stretched %2 to 1 at the 95th percentile (at most %3)")
                    .arg(island).arg(figures.ratio95, 0, 'f', 2).arg(limits.ratio95);
  }
  if (!(figures.maxRatio <= limits.maxRatio)) {
    problems << QStringLiteral("%1 is stretched %2 to 1 at most (at most %3)")
                    .arg(island).arg(figures.maxRatio, 0, 'f', 2).arg(limits.maxRatio);
  }
  // ScaleSpread divides scale95 by scale5, so a zero 5th-percentile scale yields infinity and is
  // reported.
  if (!(figures.ScaleSpread() <= limits.scaleSpread)) {
    problems << QStringLiteral("the scale of %1 spreads %2-fold (at most %3)")
                    .arg(island).arg(figures.ScaleSpread(), 0, 'f', 2).arg(limits.scaleSpread);
  }
  return problems;
}

// Measured to the nearest point of any segment, not to a vertex as in SnapLandmarks, and unsigned
// whether the site is on land or at sea.
double DistanceToCoastKm(GeoPoint site, const Island& island) {
  return DistanceToRing(Project(site), ProjectRing(island));
}

}  // namespace orvanta::picgen
