// The sheets that carry the real coastline onto the map's layout: one for
// each main island, which also carries the small islands nearest to it.
#pragma once

#include "mapgeometry.h"
#include "meshwarp.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace orvanta::picgen {

// Every pixel this close to a castle button's centre, where its links
// meet, must be land.
inline constexpr int kLandAroundButtonCentrePx = 5;

// Whether the island is Honshu, Kyushu or Shikoku.
bool IsMainIsland(const QString& name);

// The main islands by their distance from the given island (the smallest
// distance between ring points), nearest first.
QStringList MainIslandsByDistance(const Island& island, const QList<Island>& islands);

// The main island whose sheet carries the named island: a main island
// carries itself, a small one goes with the nearest main island.
QString CarryingIsland(const QString& name, const QList<Island>& islands);

// One main island's sheet, over the given domain in km, and how many
// castles and landmarks pin it.
struct IslandSheet {
  QString island;
  QRectF domain;
  MeshWarp warp;
  int castles = 0;
  int landmarks = 0;
};

// Fits the sheets of Honshu, Kyushu and Shikoku, in that order. Each castle
// pins a point near its site, with land all around it, into a small box
// around its button's centre; each landmark pulls its place softly towards
// its pixel. Writes where each castle is pinned to report.
std::vector<IslandSheet> FitIslandSheets(const QList<Island>& islands, const QList<Castle>& castles,
                                         const QList<Landmark>& landmarks, QTextStream& report);

}  // namespace orvanta::picgen
