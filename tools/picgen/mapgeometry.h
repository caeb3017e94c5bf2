// Geometry of the game map: the coastline data, the castle sites and the
// coastal landmarks of the art direction, and the measure of how much the
// warp that carries the real coastline onto the map's layout stretches it.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "meshwarp.h"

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

// A castle: its site on the earth and its button's top-left in twips, as
// the main window places it.
struct Castle {
  int index = 0;       // province index 1 to 14
  QString name;
  GeoPoint site;
  int leftTwips = 0;
  int topTwips = 0;
  // The castle's button in map pixels (15 twips a pixel), as large as the
  // main window makes it.
  QRectF Button() const;
  // Its centre, where the castle's links meet and near which its site lands.
  QPointF ButtonCentre() const { return Button().center(); }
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
// The castles' table holds their sites; their buttons' places come from the
// main window's table. Throw std::runtime_error on a malformed row.
QList<Castle> LoadCastles(const QString& path);
QList<Landmark> LoadLandmarks(const QString& path);

// Which main island a castle's site belongs to.
QString IslandOfCastle(int castleIndex);

// Moves every landmark onto the nearest vertex of its island's ring, so that a
// pin sits exactly on the drawn coast. Fails if a landmark lies more than
// maxDistanceKm away from its island.
QList<Landmark> SnapLandmarks(const QList<Landmark>& landmarks,
                              const QList<Island>& islands, double maxDistanceKm);

// What a warp does to the shape of one island, sampled on a grid of the
// given step (km) over its land: the ratio of the two principal stretches
// and the scale (pixels per km).
struct StretchFigures {
  int samples = 0;
  double medianRatio = 0, ratio95 = 0, maxRatio = 0;
  QPointF worstAt;  // the sample of the largest ratio, in km
  double scale5 = 0, scale95 = 0;  // 5th and 95th percentiles of the scale
  double ScaleSpread() const { return scale95 / scale5; }
};
StretchFigures MeasureStretch(const MeshWarp& warp, const Island& island, double stepKm);

// The most a main island may be stretched: ratio of the principal
// stretches at the 95th percentile and at most, and the spread of the scale
// from its 5th to its 95th percentile.
struct StretchLimits {
  double ratio95 = 1.5;
  double maxRatio = 3.0;
  double scaleSpread = 2.0;
};
// The limits that the figures break, as sentences; empty if none.
QStringList StretchProblems(const QString& island, const StretchFigures& figures,
                            const StretchLimits& limits = {});

// Distance in km from a site to the nearest point of the coast of the island.
double DistanceToCoastKm(GeoPoint site, const Island& island);

// Distance from a point to the segment from a to b.
double SegmentDistance(QPointF p, QPointF a, QPointF b);

// Whether the point lies inside the ring (even-odd rule).
bool InsideRing(QPointF point, const QList<QPointF>& ring);

}  // namespace orvanta::picgen
