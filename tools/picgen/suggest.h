// A design aid for the landmark table: where each landmark would land if the
// map bent only as the castles ask.
#pragma once

#include "mapgeometry.h"

#include <QTextStream>

namespace orvanta::picgen {

// Prints the landmark table with a pixel for every landmark whose pixel is
// left open ("-"): the one that a moving-least-squares similarity through the
// castles and the placed landmarks of its island gives it, a first guess that
// keeps the local shape of the coast.
void SuggestLandmarkPixels(const QList<Castle>& castles, const QList<Landmark>& landmarks,
                           QTextStream& out);

}  // namespace orvanta::picgen
