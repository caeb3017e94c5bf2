// Geometry of the game map: the coastline data, the castle sites and the
// coastal landmarks of the art direction, and the smooth warps that carry the
// real coastline onto the map's layout.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace orvanta::picgen {

// A place on the earth, in degrees.
struct GeoPoint {
  double lon = 0;
  double lat = 0;
};

// Flat coordinates in km: east is +x, south is +y (so that they turn the
// same way as pixel coordinates). Equirectangular around 35°N, 136°E, which
// is close enough over the few hundred km of the map.
QPointF Project(GeoPoint point);

// One closed ring of the coastline (the first point is not repeated).
struct Island {
  QString name;        // "honshu", "kyushu", "shikoku" or "island-NN"
  double areaKm2 = 0;
  QList<GeoPoint> ring;
};

// Reads the coastline data file written by the extraction script.
// Throws std::runtime_error if the file is missing or malformed.
QList<Island> LoadCoastline(const QString& path);

// A castle: its site on the earth and its button's top-left in twips.
struct Castle {
  int index = 0;       // province index 1 to 14
  QString name;
  GeoPoint site;
  int leftTwips = 0;
  int topTwips = 0;
  // The centre of the castle's button in map pixels (15 twips a pixel,
  // buttons 735 x 480 twips), where the castle's site must land.
  QPointF ButtonCentre() const;
};

// A point of the art direction: a place on one island's coast pinned to a
// chosen map pixel.
struct Landmark {
  QString island;
  QString name;
  GeoPoint place;
  QPointF pixel;
};

// Readers of the two tables (tab-separated, '#' starts a comment line).
// Throw std::runtime_error on a malformed row.
QList<Castle> LoadCastles(const QString& path);
QList<Landmark> LoadLandmarks(const QString& path);

// Which main island a castle's site belongs to.
QString IslandOfCastle(int castleIndex);

// A thin-plate spline from the plane to the plane through given point pairs:
// it maps every source point exactly onto its target and bends as little as
// possible in between.
class ThinPlateSpline {
 public:
  // Fails (std::runtime_error) with fewer than three points, or if the
  // points are collinear or repeated.
  ThinPlateSpline(const QList<QPointF>& sources, const QList<QPointF>& targets);

  QPointF Map(QPointF point) const;
  // The determinant of the derivative at point: positive where the map keeps
  // orientation, zero or negative where it folds.
  double Jacobian(QPointF point) const;

 private:
  QList<QPointF> sources_;
  QList<double> weightsX_, weightsY_;  // one per source, then 3 affine terms
};

// The warp of one main island.
struct IslandWarp {
  QString island;
  ThinPlateSpline spline;
};

// Moves every landmark onto the nearest vertex of its island's ring, so that a
// pin sits exactly on the drawn coast. Fails if a landmark lies more than
// maxDistanceKm away from its island.
QList<Landmark> SnapLandmarks(const QList<Landmark>& landmarks,
                              const QList<Island>& islands, double maxDistanceKm);

// The smallest Jacobian of the warp over a grid of the given step (km) that
// covers the island's ring, tested only at grid points inside the ring or
// within margin km of it.
// where, if given, receives the grid point of the smallest value.
double SmallestJacobian(const ThinPlateSpline& spline, const Island& island,
                        double stepKm, double marginKm, QPointF* where = nullptr);

// The name of the main island nearest to the given island (by the smallest
// distance between ring points).
QString NearestMainIsland(const Island& island, const QList<Island>& islands);

// Distance in km from a site to the nearest point of the coast of the island.
double DistanceToCoastKm(GeoPoint site, const Island& island);

bool InsideRing(QPointF point, const QList<QPointF>& ring);

}  // namespace orvanta::picgen
