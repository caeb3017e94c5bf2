#include "mapsheets.h"

#include <QHash>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta::picgen {
namespace {

// The sheet that warps the coast: its grid step and margin around the land,
// how far bending is weighed against change of shape, how much stiffer
// land is within some km of the coast, how soft the open sea is, and how
// hard a landmark pulls.
constexpr double kSheetStepKm = 10.0;
constexpr double kSheetMarginKm = 40.0;
constexpr double kBendingLengthKm = 100.0;
constexpr double kCoastShapeStiffness = 3.0;
constexpr double kCoastBandKm = 20.0;
// The sea must stay stiff enough not to fold where stiffened land pushes
// on it (north of Noto).
constexpr double kSeaStiffness = 0.03;
constexpr double kSeaCoastBandKm = 4.0;
constexpr double kLandmarkWeight = 100.0;
constexpr double kCastleWeight = 100.0;
// A castle's pin may land anywhere within a few pixels of its button's
// centre, more the further inland it lies; once inside, it holds only this
// weakly. The sheet is fitted this many times to settle the pins.
constexpr double kMinAnchorSlackPx = 2.0;
constexpr double kMaxAnchorSlackPx = 10.0;
constexpr double kSlackPxPerInlandKm = 0.4;
constexpr double kFreeCastleWeight = 0.5;
constexpr int kPinRounds = 4;
// In each further round, land that the previous fit stretched resists
// change of shape more, by this much times the round times the square of
// (stretch ratio - 1), up to this many times its own stiffness. It spreads a
// stretch that the castles force over more land, instead of piling it up
// between them.
constexpr double kReshapePerRound = 0.5;
constexpr double kMaxReshape = 3.0;
// Each castle pins the point nearest its site with this much land around it
// under its button's centre.
constexpr double kAnchorInlandKm = 24.0;
constexpr double kAnchorReachKm = 16.0;

// Signed distance to the nearest coast in km: positive on land, negative at
// sea. The stiffness of the map's sheet follows it.
class CoastDistance {
 public:
  explicit CoastDistance(const QList<Island>& islands) {
    for (const Island& island : islands) {
      QPolygonF ring;
      for (const GeoPoint& p : island.ring) ring << Project(p);
      rings_.append(ring);
      boxes_.append(ring.boundingRect());
    }
  }

  double operator()(QPointF p) const {
    double nearest = std::numeric_limits<double>::infinity();
    bool inside = false;
    for (int i = 0; i < rings_.size(); ++i) {
      const QRectF& box = boxes_[i];
      const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
      const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
      if (std::hypot(dx, dy) >= nearest) continue;
      const QPolygonF& ring = rings_[i];
      for (int k = 0; k < ring.size(); ++k) {
        nearest = std::min(nearest, SegmentDistance(p, ring[k], ring[(k + 1) % ring.size()]));
      }
      if (box.contains(p) && InsideRing(p, ring)) inside = true;
    }
    return inside ? nearest : -nearest;
  }

 private:
  QList<QPolygonF> rings_;
  QList<QRectF> boxes_;
};

// The sheet that carries the coast onto the map: land keeps its shape,
// most of all along the coasts, where the eye reads it, so that a stretch
// the layout forces goes inland; the open sea gives way.
Stiffness SheetStiffness(double coastDistanceKm) {
  if (coastDistanceKm >= 0) {
    return {1.0 + kCoastShapeStiffness * std::exp(-coastDistanceKm / kCoastBandKm), 1.0};
  }
  const double nearCoast = std::exp(coastDistanceKm / kSeaCoastBandKm);
  return {kSeaStiffness + (1.0 - kSeaStiffness) * nearCoast,
          kSeaStiffness + (1.0 - kSeaStiffness) * nearCoast};
}

// The sheet's stiffness in a further round of fitting: as SheetStiffness,
// with land stiffened where the previous fit stretched it.
Stiffness ReshapedStiffness(double coastDistanceKm, const Jacobian2& previous, int round) {
  Stiffness stiffness = SheetStiffness(coastDistanceKm);
  if (coastDistanceKm < 0) return stiffness;
  const double ratio = previous.StretchRatio();
  const double reshape = std::isfinite(ratio) ? 1.0 + kReshapePerRound * round * (ratio - 1) * (ratio - 1)
                                              : kMaxReshape;
  stiffness.shape *= std::min(reshape, kMaxReshape);
  return stiffness;
}

// The point nearest to a castle's site with kAnchorInlandKm of land all
// around it, or failing that the most inland point, within
// kAnchorReachKm of the site. Pinned under the button's centre, it leaves
// land all around the centre, and the site itself still lands under the
// button.
QPointF InlandAnchor(QPointF site, const CoastDistance& coastDistance) {
  QPointF best = site;
  double bestInland = coastDistance(site), bestDistance = 0;
  for (double dy = -kAnchorReachKm; dy <= kAnchorReachKm; dy += 1) {
    for (double dx = -kAnchorReachKm; dx <= kAnchorReachKm; dx += 1) {
      const double distance = std::hypot(dx, dy);
      if (distance > kAnchorReachKm) continue;
      const double inland = std::min(coastDistance(site + QPointF(dx, dy)), kAnchorInlandKm);
      if (inland > bestInland || (inland == bestInland && distance < bestDistance)) {
        best = site + QPointF(dx, dy);
        bestInland = inland;
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace

bool IsMainIsland(const QString& name) {
  return name == QLatin1String("honshu") || name == QLatin1String("kyushu") ||
         name == QLatin1String("shikoku");
}

QStringList MainIslandsByDistance(const Island& island, const QList<Island>& islands) {
  QList<QPair<double, QString>> distances;
  for (const Island& main : islands) {
    if (!IsMainIsland(main.name)) continue;
    double best = std::numeric_limits<double>::infinity();
    for (const GeoPoint& vertex : island.ring) {
      const QPointF p = Project(vertex);
      for (const GeoPoint& other : main.ring) {
        const QPointF d = Project(other) - p;
        best = std::min(best, std::hypot(d.x(), d.y()));
      }
    }
    distances.append({best, main.name});
  }
  std::sort(distances.begin(), distances.end());
  QStringList names;
  for (const auto& distance : distances) names.append(distance.second);
  return names;
}

QString CarryingIsland(const QString& name, const QList<Island>& islands) {
  if (IsMainIsland(name)) return name;
  for (const Island& island : islands) {
    if (island.name == name) return MainIslandsByDistance(island, islands).front();
  }
  return {};
}

std::vector<IslandSheet> FitIslandSheets(const QList<Island>& islands, const QList<Castle>& castles,
                                         const QList<Landmark>& landmarks, QTextStream& report) {
  const QStringList mains = {QStringLiteral("honshu"), QStringLiteral("kyushu"), QStringLiteral("shikoku")};
  QHash<QString, QString> sheetOf;
  for (const Island& island : islands) sheetOf[island.name] = CarryingIsland(island.name, islands);
  const CoastDistance allCoasts(islands);
  std::vector<IslandSheet> sheets;
  for (const QString& main : mains) {
    QList<Island> carried;
    QPolygonF carriedLand;
    for (const Island& island : islands) {
      if (sheetOf[island.name] != main) continue;
      carried.append(island);
      for (const GeoPoint& p : island.ring) carriedLand << Project(p);
    }
    const QRectF domain =
        carriedLand.boundingRect().adjusted(-kSheetMarginKm, -kSheetMarginKm, kSheetMarginKm, kSheetMarginKm);
    // Each castle pins a point inland of its site into a small box around
    // its button's centre, anywhere in it: the sheet is solved again with
    // the pins that landed inside their box let go, and those outside
    // pulled to its edge, and the land it stretched stiffer.
    QList<WarpPin> pins;
    QList<QRectF> boxes;
    for (const Castle& castle : castles) {
      if (IslandOfCastle(castle.index) != main) continue;
      const QPointF anchor = InlandAnchor(Project(castle.site), allCoasts);
      const QPointF d = anchor - Project(castle.site);
      report << QStringLiteral("castle %1 %2: pinned %3 km inland of its site\n")
                    .arg(castle.index).arg(castle.name).arg(std::hypot(d.x(), d.y()), 0, 'f', 1);
      pins.append({anchor, castle.ButtonCentre(), kCastleWeight});
      // A castle far inland may land further from the centre and still
      // leave land all around it.
      const double slack = std::clamp(allCoasts(anchor) * kSlackPxPerInlandKm - kLandAroundButtonCentrePx - 2.0,
                                      kMinAnchorSlackPx, kMaxAnchorSlackPx);
      boxes.append(QRectF(castle.ButtonCentre() - QPointF(slack, slack), QSizeF(2 * slack, 2 * slack)));
    }
    const int castlePins = static_cast<int>(pins.size());
    for (const Landmark& landmark : landmarks) {
      if (sheetOf.value(landmark.island) != main) continue;
      pins.append({Project(landmark.place), landmark.pixel, kLandmarkWeight});
    }
    const CoastDistance coastDistance(carried);
    const auto stiffness = [&](QPointF p) { return SheetStiffness(coastDistance(p)); };
    MeshWarp fitted(domain, kSheetStepKm, kBendingLengthKm, pins, stiffness);
    for (int round = 1; round < kPinRounds; ++round) {
      for (int i = 0; i < castlePins; ++i) {
        const QPointF landed = fitted.Map(pins[i].source);
        const QRectF& box = boxes[i];
        const QPointF nearest(std::clamp(landed.x(), box.left(), box.right()),
                              std::clamp(landed.y(), box.top(), box.bottom()));
        const bool inside = nearest == landed;
        pins[i].target = nearest;
        pins[i].weight = inside ? kFreeCastleWeight : kCastleWeight;
      }
      const MeshWarp previous = std::move(fitted);
      const auto reshaped = [&](QPointF p) {
        return ReshapedStiffness(coastDistance(p), previous.JacobianAt(p), round);
      };
      fitted = MeshWarp(domain, kSheetStepKm, kBendingLengthKm, pins, reshaped);
    }
    const int landmarkPins = static_cast<int>(pins.size()) - castlePins;
    sheets.push_back({main, domain, std::move(fitted), castlePins, landmarkPins});
  }
  return sheets;
}

}  // namespace orvanta::picgen
