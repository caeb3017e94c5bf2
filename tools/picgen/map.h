// The map of Japan behind the castle buttons.
#pragma once

#include "mapgeometry.h"

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace orvanta::picgen {

// A link between the castle sites of two neighbouring provinces. bend is the
// sideways offset of the curve's control point as a share of the link's
// length, to the left of the way from a to b (in picture coordinates).
struct MapLink {
  int a = 0;
  int b = 0;
  double bend = 0;
};

// The 18 links of the neighbour table.
const QList<MapLink>& MapLinks();

// The map's land in picture pixels, ready to draw.
struct MapLayout {
  QList<Castle> castles;
  QList<Landmark> landmarks;     // snapped onto the coast
  QList<QPointF> landmarksLanded; // where each landmark's place lands, in map pixels
  QList<QPolygonF> land;         // warped rings, in map pixels at size 1
  QList<QString> landNames;
  QPolygonF lake;                // the lake east of 京
  QStringList problems;          // broken checks; a picture is drawn only without any
  // How much each main island is stretched, and the limits it is held to.
  struct IslandStretch {
    QString island;
    StretchFigures figures;
    StretchLimits limits;
    double drawnArea = 0;        // land inside the picture, px² at size 1
  };
  QList<IslandStretch> stretch;
  QList<QPointF> folds;          // where a warp folds (map pixels), for the overlay
  QList<QPolygonF> graticule;    // warped lines of longitude and latitude, for the overlay
};

// Reads the coastline and the two tables, fits one sheet per main island
// (which also carries the small islands nearest to it), warps every ring and
// checks the result: no fold, each main island's stretch within its limits,
// every castle's site under its button and the button's centre on land,
// islands apart.
// Writes what it measures to report and lists broken checks in problems.
MapLayout BuildMapLayout(const QString& coastlinePath, const QString& castlesPath,
                         const QString& landmarksPath, QTextStream& report);

// The picture: 480 x 400 pixels times scale, indexed, dithered.
QImage DrawMap(const MapLayout& layout, int scale);

// For the art direction: the map at twice the size with the buttons, the
// landmarks and their names drawn over it.
QImage DrawMapOverlay(const MapLayout& layout);

}  // namespace orvanta::picgen
