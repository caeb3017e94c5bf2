/*
 * For each landmark without a pixel, fits a similarity (turn, scale, shift) in the complex plane
 * that carries the projected sites of its island's castles and placed landmarks onto their pixels,
 * weighted toward the nearest, and prints where it sends the landmark; placed landmarks print
 * unchanged.
 */
#include "suggest.h"

#include <cmath>
#include <complex>

namespace orvanta::picgen {

void SuggestLandmarkPixels(const QList<Castle>& castles, const QList<Landmark>& landmarks,
                           QTextStream& out) {
  using Complex = std::complex<double>;
  for (const Landmark& landmark : landmarks) {
    // A NaN x marks an open pixel.
    if (!std::isnan(landmark.pixel.x())) {  // already placed: keep it
      out << landmark.island << '\t' << landmark.name << '\t' << landmark.place.lon << '\t'
          << landmark.place.lat << '\t' << landmark.pixel.x() << '\t' << landmark.pixel.y()
          << '\n';
      continue;
    }
    QList<Complex> from, to;
    for (const Castle& castle : castles) {
      if (IslandOfCastle(castle.index) != landmark.island) continue;
      const QPointF p = Project(castle.site), q = castle.ButtonCentre();
      from.append(Complex(p.x(), p.y()));
      to.append(Complex(q.x(), q.y()));
    }
    for (const Landmark& placed : landmarks) {
      if (placed.island != landmark.island || std::isnan(placed.pixel.x())) continue;
      const QPointF p = Project(placed.place);
      from.append(Complex(p.x(), p.y()));
      to.append(Complex(placed.pixel.x(), placed.pixel.y()));
    }
    // A similarity needs at least two anchors; with fewer, the landmark is not printed at all.
    if (from.size() < 2) continue;
    const QPointF v0 = Project(landmark.place);
    const Complex v(v0.x(), v0.y());
    QList<double> weights;
    double total = 0;
    Complex pStar, qStar;
    for (int i = 0; i < from.size(); ++i) {
      const double d2 = std::norm(from[i] - v);
      // Weight 1/d⁴: anchors at distances 1 and 2 weigh 1 and 1/16, and the 1e-9 keeps the weight
      // finite when the landmark sits on an anchor.
      weights.append(1.0 / (d2 * d2 + 1e-9));
      total += weights.back();
      pStar += weights.back() * from[i];
      qStar += weights.back() * to[i];
    }
    pStar /= total;
    qStar /= total;
    Complex numerator;
    double denominator = 0;
    for (int i = 0; i < from.size(); ++i) {
      numerator += weights[i] * std::conj(from[i] - pStar) * (to[i] - qStar);
      denominator += weights[i] * std::norm(from[i] - pStar);
    }
    // numerator / denominator is the least-squares complex factor a with to − q* ≈ a(from − p*),
    // applied to v about the weighted centres.
    const Complex mapped = numerator / denominator * (v - pStar) + qStar;
    out << landmark.island << '\t' << landmark.name << '\t' << landmark.place.lon << '\t'
        << landmark.place.lat << '\t' << qRound(mapped.real()) << '\t' << qRound(mapped.imag())
        << '\n';
  }
}

}  // namespace orvanta::picgen
