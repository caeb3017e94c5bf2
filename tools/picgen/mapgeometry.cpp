#include "mapgeometry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace orvanta::picgen {
namespace {

constexpr double kKmPerDegree = std::numbers::pi / 180.0 * 6371.0;
constexpr double kReferenceLon = 136.0;
constexpr double kReferenceLat = 35.0;
// The spline works in units of 100 km, which keeps r² log r well scaled.
constexpr double kSplineUnitKm = 100.0;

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
  const QStringList lines = QString::fromUtf8(ReadFile(path)).split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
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

double Kernel(double r2) {  // U(r) = r² log r, written with r²
  return r2 > 0 ? 0.5 * r2 * std::log(r2) : 0.0;
}

// Solves a x = b in place by Gaussian elimination with partial pivoting.
QList<double> Solve(QList<QList<double>> a, QList<double> b) {
  const int n = static_cast<int>(b.size());
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::abs(a[row][col]) > std::abs(a[pivot][col])) pivot = row;
    }
    if (std::abs(a[pivot][col]) < 1e-12) Fail(QStringLiteral("thin-plate spline: singular system"));
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (int row = col + 1; row < n; ++row) {
      const double factor = a[row][col] / a[col][col];
      if (factor == 0) continue;
      for (int k = col; k < n; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  QList<double> x(n);
  for (int row = n - 1; row >= 0; --row) {
    double sum = b[row];
    for (int k = row + 1; k < n; ++k) sum -= a[row][k] * x[k];
    x[row] = sum / a[row][row];
  }
  return x;
}

double SegmentDistance(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF d = p - (a + t * ab);
  return std::hypot(d.x(), d.y());
}

QList<QPointF> ProjectRing(const Island& island) {
  QList<QPointF> ring;
  ring.reserve(island.ring.size());
  for (const GeoPoint& p : island.ring) ring.append(Project(p));
  return ring;
}

double DistanceToRing(QPointF p, const QList<QPointF>& ring) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < ring.size(); ++i) {
    best = std::min(best, SegmentDistance(p, ring[i], ring[(i + 1) % ring.size()]));
  }
  return best;
}

}  // namespace

QPointF Project(GeoPoint point) {
  const double cosLat = std::cos(kReferenceLat * std::numbers::pi / 180.0);
  return {(point.lon - kReferenceLon) * kKmPerDegree * cosLat,
          (kReferenceLat - point.lat) * kKmPerDegree};
}

QPointF Castle::ButtonCentre() const {
  return {leftTwips / 15.0 + 24.5, topTwips / 15.0 + 16.0};
}

QList<Island> LoadCoastline(const QString& path) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(ReadFile(path), &error);
  if (error.error != QJsonParseError::NoError) {
    Fail(QStringLiteral("%1: %2").arg(path, error.errorString()));
  }
  QList<Island> islands;
  for (const QJsonValue& value : document.object().value(QStringLiteral("islands")).toArray()) {
    const QJsonObject object = value.toObject();
    Island island;
    island.name = object.value(QStringLiteral("name")).toString();
    island.areaKm2 = object.value(QStringLiteral("areaKm2")).toDouble();
    const QJsonArray ring = object.value(QStringLiteral("ring")).toArray();
    for (const QJsonValue& point : ring) {
      const QJsonArray pair = point.toArray();
      if (pair.size() != 2) Fail(QStringLiteral("%1: bad point in %2").arg(path, island.name));
      island.ring.append({pair[0].toDouble(), pair[1].toDouble()});
    }
    // The file closes each ring by repeating its first point; drop the repeat.
    if (island.ring.size() > 1 && island.ring.front().lon == island.ring.back().lon &&
        island.ring.front().lat == island.ring.back().lat) {
      island.ring.removeLast();
    }
    if (island.name.isEmpty() || island.ring.size() < 4) {
      Fail(QStringLiteral("%1: degenerate island %2").arg(path, island.name));
    }
    islands.append(island);
  }
  for (const char* main : {"honshu", "kyushu", "shikoku"}) {
    bool found = false;
    for (const Island& island : islands) found = found || island.name == QLatin1String(main);
    if (!found) Fail(QStringLiteral("%1: no island %2").arg(path, QLatin1String(main)));
  }
  return islands;
}

QList<Castle> LoadCastles(const QString& path) {
  QList<Castle> castles;
  for (const QStringList& row : ReadTable(path, 6)) {
    Castle castle;
    castle.index = static_cast<int>(ToNumber(row[0], path));
    castle.name = row[1];
    castle.site = {ToNumber(row[2], path), ToNumber(row[3], path)};
    castle.leftTwips = static_cast<int>(ToNumber(row[4], path));
    castle.topTwips = static_cast<int>(ToNumber(row[5], path));
    castles.append(castle);
  }
  if (castles.size() != 14) Fail(QStringLiteral("%1: expected 14 castles").arg(path));
  for (int i = 0; i < 14; ++i) {
    if (castles[i].index != i + 1) Fail(QStringLiteral("%1: castles out of order").arg(path));
  }
  return castles;
}

QList<Landmark> LoadLandmarks(const QString& path) {
  QList<Landmark> landmarks;
  for (const QStringList& row : ReadTable(path, 6)) {
    // A pixel of "-" is left open for the design aid to suggest.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QPointF pixel = row[4] == QLatin1String("-")
                              ? QPointF(nan, nan)
                              : QPointF(ToNumber(row[4], path), ToNumber(row[5], path));
    landmarks.append({row[0], row[1], {ToNumber(row[2], path), ToNumber(row[3], path)}, pixel});
  }
  return landmarks;
}

QString IslandOfCastle(int castleIndex) {
  if (castleIndex <= 10) return QStringLiteral("honshu");
  if (castleIndex == 11) return QStringLiteral("shikoku");
  return QStringLiteral("kyushu");
}

ThinPlateSpline::ThinPlateSpline(const QList<QPointF>& sources, const QList<QPointF>& targets) {
  const int n = static_cast<int>(sources.size());
  if (n < 3 || targets.size() != sources.size()) Fail(QStringLiteral("thin-plate spline: too few points"));
  for (const QPointF& p : sources) sources_.append(p / kSplineUnitKm);
  QList<QList<double>> a(n + 3, QList<double>(n + 3, 0.0));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const QPointF d = sources_[i] - sources_[j];
      a[i][j] = Kernel(d.x() * d.x() + d.y() * d.y());
    }
    a[i][n] = a[n][i] = 1;
    a[i][n + 1] = a[n + 1][i] = sources_[i].x();
    a[i][n + 2] = a[n + 2][i] = sources_[i].y();
  }
  QList<double> bx(n + 3, 0.0), by(n + 3, 0.0);
  for (int i = 0; i < n; ++i) {
    bx[i] = targets[i].x();
    by[i] = targets[i].y();
  }
  weightsX_ = Solve(a, bx);
  weightsY_ = Solve(a, by);
}

QPointF ThinPlateSpline::Map(QPointF point) const {
  const QPointF p = point / kSplineUnitKm;
  const int n = static_cast<int>(sources_.size());
  double x = weightsX_[n] + weightsX_[n + 1] * p.x() + weightsX_[n + 2] * p.y();
  double y = weightsY_[n] + weightsY_[n + 1] * p.x() + weightsY_[n + 2] * p.y();
  for (int i = 0; i < n; ++i) {
    const QPointF d = p - sources_[i];
    const double u = Kernel(d.x() * d.x() + d.y() * d.y());
    x += weightsX_[i] * u;
    y += weightsY_[i] * u;
  }
  return {x, y};
}

double ThinPlateSpline::Jacobian(QPointF point) const {
  const QPointF p = point / kSplineUnitKm;
  const int n = static_cast<int>(sources_.size());
  double xx = weightsX_[n + 1], xy = weightsX_[n + 2];
  double yx = weightsY_[n + 1], yy = weightsY_[n + 2];
  for (int i = 0; i < n; ++i) {
    const QPointF d = p - sources_[i];
    const double r2 = d.x() * d.x() + d.y() * d.y();
    if (r2 <= 0) continue;
    const double g = std::log(r2) + 1.0;  // dU/dr / r = 2 log r + 1
    xx += weightsX_[i] * d.x() * g;
    xy += weightsX_[i] * d.y() * g;
    yx += weightsY_[i] * d.x() * g;
    yy += weightsY_[i] * d.y() * g;
  }
  return (xx * yy - xy * yx) / (kSplineUnitKm * kSplineUnitKm);
}

QList<Landmark> SnapLandmarks(const QList<Landmark>& landmarks, const QList<Island>& islands,
                              double maxDistanceKm) {
  QList<Landmark> snapped;
  for (Landmark landmark : landmarks) {
    const Island* island = nullptr;
    for (const Island& candidate : islands) {
      if (candidate.name == landmark.island) island = &candidate;
    }
    if (!island) Fail(QStringLiteral("landmark %1: no island %2").arg(landmark.name, landmark.island));
    const QPointF place = Project(landmark.place);
    double best = std::numeric_limits<double>::infinity();
    GeoPoint nearest;
    for (const GeoPoint& vertex : island->ring) {
      const QPointF d = Project(vertex) - place;
      const double distance = std::hypot(d.x(), d.y());
      if (distance < best) {
        best = distance;
        nearest = vertex;
      }
    }
    if (best > maxDistanceKm) {
      Fail(QStringLiteral("landmark %1 lies %2 km off the coast of %3")
               .arg(landmark.name).arg(best, 0, 'f', 1).arg(landmark.island));
    }
    landmark.place = nearest;
    snapped.append(landmark);
  }
  return snapped;
}

bool InsideRing(QPointF point, const QList<QPointF>& ring) {
  bool inside = false;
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

double SmallestJacobian(const ThinPlateSpline& spline, const Island& island, double stepKm,
                        double marginKm, QPointF* where) {
  const QList<QPointF> ring = ProjectRing(island);
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  for (const QPointF& p : ring) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  double smallest = std::numeric_limits<double>::infinity();
  for (double y = top - marginKm; y <= bottom + marginKm; y += stepKm) {
    for (double x = left - marginKm; x <= right + marginKm; x += stepKm) {
      const QPointF p(x, y);
      if (!InsideRing(p, ring) && DistanceToRing(p, ring) > marginKm) continue;
      const double jacobian = spline.Jacobian(p);
      if (jacobian < smallest) {
        smallest = jacobian;
        if (where) *where = p;
      }
    }
  }
  return smallest;
}

QString NearestMainIsland(const Island& island, const QList<Island>& islands) {
  QString nearest;
  double best = std::numeric_limits<double>::infinity();
  for (const Island& main : islands) {
    if (main.name != QLatin1String("honshu") && main.name != QLatin1String("kyushu") &&
        main.name != QLatin1String("shikoku")) {
      continue;
    }
    const QList<QPointF> mainRing = ProjectRing(main);
    for (const GeoPoint& vertex : island.ring) {
      const QPointF p = Project(vertex);
      for (const QPointF& q : mainRing) {
        const double distance = std::hypot(p.x() - q.x(), p.y() - q.y());
        if (distance < best) {
          best = distance;
          nearest = main.name;
        }
      }
    }
  }
  return nearest;
}

double DistanceToCoastKm(GeoPoint site, const Island& island) {
  return DistanceToRing(Project(site), ProjectRing(island));
}

}  // namespace orvanta::picgen
