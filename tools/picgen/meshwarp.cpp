/*
 * Fits a piecewise-linear map from a rectangular km domain onto pixel targets by minimising one
 * quadratic energy over a triangle grid. The constructor lays out the vertices and splits each
 * square into two triangles with precomputed barycentric gradients. It then loads a BandedSystem
 * with the squared non-conformal part of each triangle's derivative, the squared change of
 * derivative across shared edges and the pulls of soft pins, holds exact pins at their targets,
 * and solves once. Map, JacobianAt and TriangleCentre only read sources_ and targets_, and all of
 * them, like soft pin placement, find their triangle through TriangleAt. Unknowns are interleaved:
 * vertex v's target x is unknown 2v and its y is 2v + 1.
 */
#include "meshwarp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace orvanta::picgen {
namespace {

[[noreturn]] void Fail(const char* message) { throw std::runtime_error(message); }

// z component of the cross product, which is twice the signed area of the triangle spanned by a
// and b.
double Cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

// A symmetric positive definite system whose matrix has nonzeros only
// within a band around its diagonal, solved by a banded Cholesky
// factorisation (the sheet's grid gives a band of a few grid rows).
class BandedSystem {
 public:
  // Only the lower band is stored, band + 1 entries per row, so memory grows as size * (band + 1)
  // rather than size².
  BandedSystem(int size, int band)
      : size_(size), band_(band), lower_(std::size_t(size) * (band + 1), 0.0), rhs_(size, 0.0) {}

  // Adds weight * (sum of coefficient * unknown - value)^2 to the energy
  // whose minimum the solution is.
  void AddSquare(double weight, std::vector<std::pair<int, double>> terms, double value) {
    // Sorting and merging leave each unknown once, in ascending order. Terms repeat when two
    // triangles share a vertex, as in the bending terms. The ascending order also guarantees
    // merged[p].first >= merged[q].first, which the lower-only At needs.
    std::sort(terms.begin(), terms.end());
    std::vector<std::pair<int, double>> merged;
    for (const auto& term : terms) {
      if (!merged.empty() && merged.back().first == term.first) {
        merged.back().second += term.second;
      } else {
        merged.push_back(term);
      }
    }
    for (std::size_t p = 0; p < merged.size(); ++p) {
      for (std::size_t q = 0; q <= p; ++q) {
        At(merged[p].first, merged[q].first) += weight * merged[p].second * merged[q].second;
      }
      // Adds the energy's linear part. Example: AddSquare(w, {(3, 1)}, 5) adds w to A(3,3) and 5w
      // to the right side, pulling unknown 3 towards 5.
      rhs_[merged[p].first] += weight * merged[p].second * value;
    }
  }

  // Holds an unknown at a value: it leaves the system.
  void Fix(int unknown, double value) {
    // The known value's column moves to the right side of each row within the band, then the row
    // and column are cleared and the diagonal set to 1, so the solve returns value exactly and the
    // matrix stays symmetric. Every AddSquare must come first, since a later term would refill the
    // cleared entries.
    const int first = std::max(0, unknown - band_), last = std::min(size_ - 1, unknown + band_);
    for (int i = first; i <= last; ++i) {
      if (i == unknown) continue;
      double& entry = i > unknown ? At(i, unknown) : At(unknown, i);
      rhs_[i] -= entry * value;
      entry = 0;
    }
    At(unknown, unknown) = 1;
    rhs_[unknown] = value;
  }

  std::vector<double> Solve() {
    // Factor A = L L^T in place. A pivot that all but vanishes beside its
    // diagonal entry means the energy leaves some motion free.
    for (int j = 0; j < size_; ++j) {
      const double diagonal = At(j, j);
      for (int i = j; i <= std::min(size_ - 1, j + band_); ++i) {
        double sum = At(i, j);
        const int from = std::max(0, i - band_);
        const double* li = &lower_[std::size_t(i) * (band_ + 1)];
        const double* lj = &lower_[std::size_t(j) * (band_ + 1)];
        // li[i - k] is L(i,k) and lj[j - k] is L(j,k). k starts at i - band because L is zero
        // outside the band, and since i >= j that start also keeps j - k within the band.
        for (int k = from; k < j; ++k) sum -= li[i - k] * lj[j - k];
        if (i == j) {
          // The threshold is relative to the original diagonal. The negated form also rejects a
          // negative or NaN pivot, so an energy that leaves a motion free, such as a sheet with no
          // pins, fails here instead of yielding garbage.
          if (!(sum > 1e-9 * diagonal)) Fail("mesh warp: the sheet is not held in place");
          At(j, j) = std::sqrt(sum);
        } else {
          At(i, j) = sum / At(j, j);
        }
      }
    }
    // Forward substitution solves L y = b, then back substitution solves L^T x = y, where At(k, i)
    // with k > i reads L^T(i, k).
    std::vector<double> x = rhs_;
    for (int i = 0; i < size_; ++i) {
      for (int k = std::max(0, i - band_); k < i; ++k) x[i] -= At(i, k) * x[k];
      x[i] /= At(i, i);
    }
    for (int i = size_ - 1; i >= 0; --i) {
      for (int k = i + 1; k <= std::min(size_ - 1, i + band_); ++k) x[i] -= At(k, i) * x[k];
      x[i] /= At(i, i);
    }
    return x;
  }

 private:
  // Callers must pass i >= j. A term wider than the band throws rather than writing into another
  // row.
  double& At(int i, int j) {  // i >= j, i - j <= band
    if (i - j > band_) Fail("mesh warp: a term reaches outside the band");
    return lower_[std::size_t(i) * (band_ + 1) + (i - j)];
  }

  int size_;
  int band_;
  std::vector<double> lower_;  // row i holds A(i, i), A(i, i - 1), ... A(i, i - band)
  std::vector<double> rhs_;
};

}  // namespace

// The two lengths are the conformal and anti-conformal parts, and the principal stretches are
// similar + mirrored and similar - mirrored. Example: xx 2, yy 1, xy = yx = 0 gives similar 1.5,
// mirrored 0.5, stretches 2 and 1, ratio 2. When mirrored reaches similar, the triangle is
// flattened or flipped.
double Jacobian2::StretchRatio() const {
  // Split into a turn-and-scale part and a mirrored part; their lengths add
  // to the larger principal stretch and subtract to the smaller.
  const double similar = std::hypot((xx + yy) / 2, (yx - xy) / 2);
  const double mirrored = std::hypot((xx - yy) / 2, (yx + xy) / 2);
  if (similar <= mirrored) return std::numeric_limits<double>::infinity();
  return (similar + mirrored) / (similar - mirrored);
}

// Geometric mean of the two principal stretches, since the determinant is their product; a flipped
// triangle's negative determinant reads as 0. Example above: sqrt(2) ≈ 1.41.
double Jacobian2::Scale() const { return std::sqrt(std::max(0.0, Determinant())); }

MeshWarp::MeshWarp(QRectF domain, double step, double bendingLength, const QList<WarpPin>& pins,
                   const std::function<Stiffness(QPointF)>& stiffness)
    : domain_(domain), step_(step) {
  // Example: a width of 95 with step 10 gives 10 squares and 11 columns. domain_ is then widened
  // to 100 keeping its top-left, so the grid covers the whole requested domain.
  columns_ = static_cast<int>(std::ceil(domain.width() / step)) + 1;
  rows_ = static_cast<int>(std::ceil(domain.height() / step)) + 1;
  domain_.setSize(QSizeF((columns_ - 1) * step, (rows_ - 1) * step));
  sources_.resize(std::size_t(columns_) * rows_);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      sources_[Vertex(column, row)] = domain_.topLeft() + QPointF(column * step, row * step);
    }
  }

  // Exact pins take over their nearest grid vertex.
  std::vector<std::pair<int, QPointF>> fixed;
  for (const WarpPin& pin : pins) {
    if (!domain_.contains(pin.source)) Fail("mesh warp: a pin lies outside the domain");
    // A weight of 0 or below marks an exact pin. Its nearest vertex is moved onto the pin's
    // source, by up to half a step, and later held at the target. Example: an offset of (1.3, 2.7)
    // steps moves vertex (1, 3) by (0.3, -0.3) steps.
    if (pin.weight > 0) continue;
    const QPointF at = (pin.source - domain_.topLeft()) / step;
    const int vertex = Vertex(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    for (const auto& other : fixed) {
      if (other.first == vertex) Fail("mesh warp: two exact pins share a grid vertex");
    }
    sources_[vertex] = pin.source;
    fixed.emplace_back(vertex, pin.target);
  }

  // Stiffness is sampled at the vertices after exact pins moved them, then averaged over each
  // triangle's three corners by stiffnessOf.
  std::vector<Stiffness> vertexStiffness(sources_.size());
  for (std::size_t v = 0; v < sources_.size(); ++v) vertexStiffness[v] = stiffness(sources_[v]);

  for (int row = 0; row + 1 < rows_; ++row) {
    for (int column = 0; column + 1 < columns_; ++column) {
      const int v00 = Vertex(column, row), v10 = Vertex(column + 1, row);
      const int v01 = Vertex(column, row + 1), v11 = Vertex(column + 1, row + 1);
      // Square s yields triangle 2s (v00, v10, v11) and triangle 2s + 1 (v00, v11, v01). The
      // bending pairs and TriangleAt both rely on this numbering.
      for (const auto& corners : {std::array<int, 3>{v00, v10, v11}, std::array<int, 3>{v00, v11, v01}}) {
        Triangle triangle{};
        for (int k = 0; k < 3; ++k) triangle.v[k] = corners[k];
        for (int k = 0; k < 3; ++k) {
          const QPointF p = sources_[corners[k]];
          const QPointF a = sources_[corners[(k + 1) % 3]], b = sources_[corners[(k + 2) % 3]];
          const double denominator = Cross(b - a, p - a);
          if (!(std::abs(denominator) > 1e-9 * step * step)) Fail("mesh warp: a degenerate triangle");
          // Gradient of corner k's barycentric coordinate: the perpendicular of the opposite edge
          // divided by twice the signed area. A triangle squashed flat by moved vertices is
          // rejected just above.
          triangle.gradient[k] = QPointF(-(b - a).y(), (b - a).x()) / denominator;
        }
        triangles_.push_back(triangle);
      }
    }
  }

  // The entries of a triangle's derivative as sums over its unknowns.
  enum Entry { kXX, kXY, kYX, kYY };
  // Each derivative entry of the target as a linear sum of the corner unknowns, the same sums that
  // TriangleJacobian evaluates. X rows use the x unknowns, and the first derivative index selects
  // the gradient's x or y.
  auto entry = [](const Triangle& t, Entry e, double sign, std::vector<std::pair<int, double>>& terms) {
    for (int k = 0; k < 3; ++k) {
      const int unknown = 2 * t.v[k] + (e == kYX || e == kYY ? 1 : 0);
      terms.emplace_back(unknown, sign * (e == kXX || e == kYX ? t.gradient[k].x() : t.gradient[k].y()));
    }
  };
  auto stiffnessOf = [&](const Triangle& t) {
    Stiffness s{0, 0};
    for (int k = 0; k < 3; ++k) {
      s.shape += vertexStiffness[t.v[k]].shape / 3;
      s.bending += vertexStiffness[t.v[k]].bending / 3;
    }
    return s;
  };

  // Wide enough for bending terms between triangles of adjacent rows, which span unknowns from v00
  // of one row to v11 of the row after next. At throws if any term reaches further.
  const int band = 2 * (2 * columns_ + 2) + 1;
  BandedSystem system(static_cast<int>(2 * sources_.size()), band);
  const double area = step * step / 2;
  // Change of shape: the derivative's part that is not a turn and a scale.
  for (const Triangle& t : triangles_) {
    // Energy per triangle is area * stiffness * ((xx - yy)² + (xy + yx)²). It is zero only for a
    // turn with a uniform scale and equals four times the square of StretchRatio's mirrored part.
    const double weight = stiffnessOf(t).shape * area;
    std::vector<std::pair<int, double>> terms;
    entry(t, kXX, 1, terms);
    entry(t, kYY, -1, terms);
    system.AddSquare(weight, terms, 0);
    terms.clear();
    entry(t, kXY, 1, terms);
    entry(t, kYX, 1, terms);
    system.AddSquare(weight, terms, 0);
  }
  // Bending: the derivative's change between triangles that share an edge.
  auto bend = [&](int a, int b) {
    const Triangle& s = triangles_[a];
    const Triangle& t = triangles_[b];
    // Weighted by bendingLength squared, so a change of derivative counts as much as a change of
    // shape spread over that length.
    const double weight = (stiffnessOf(s).bending + stiffnessOf(t).bending) / 2 * bendingLength * bendingLength;
    for (Entry e : {kXX, kXY, kYX, kYY}) {
      std::vector<std::pair<int, double>> terms;
      entry(s, e, 1, terms);
      entry(t, e, -1, terms);
      system.AddSquare(weight, terms, 0);
    }
  };
  const int squareColumns = columns_ - 1;
  for (int row = 0; row + 1 < rows_; ++row) {
    for (int column = 0; column + 1 < columns_; ++column) {
      const int square = row * squareColumns + column;
      // Each interior edge is visited once: the diagonal inside a square, the edge shared with the
      // next column, and the edge shared with the next row.
      bend(2 * square, 2 * square + 1);                                    // the diagonal
      if (column + 2 < columns_) bend(2 * square, 2 * (square + 1) + 1);   // the right edge
      if (row + 2 < rows_) bend(2 * square + 1, 2 * (square + squareColumns));  // the upper edge
    }
  }
  // Soft pins pull the point of the triangle that holds them.
  for (const WarpPin& pin : pins) {
    // The negated test skips exact pins and any pin whose weight is NaN. A soft pin pulls the
    // barycentric blend of its triangle's three targets, so it need not sit on a vertex.
    if (!(pin.weight > 0)) continue;
    double barycentric[3];
    const Triangle& t = triangles_[TriangleAt(pin.source, barycentric)];
    for (int axis = 0; axis < 2; ++axis) {
      std::vector<std::pair<int, double>> terms;
      for (int k = 0; k < 3; ++k) terms.emplace_back(2 * t.v[k] + axis, barycentric[k]);
      system.AddSquare(pin.weight, terms, axis == 0 ? pin.target.x() : pin.target.y());
    }
  }
  // Held after every AddSquare, as Fix requires.
  for (const auto& [vertex, target] : fixed) {
    system.Fix(2 * vertex, target.x());
    system.Fix(2 * vertex + 1, target.y());
  }
  const std::vector<double> solution = system.Solve();
  targets_.resize(sources_.size());
  // Solution entries 2v and 2v + 1 are vertex v's target x and y, in the pins' target units.
  for (std::size_t v = 0; v < sources_.size(); ++v) targets_[v] = {solution[2 * v], solution[2 * v + 1]};
}

int MeshWarp::TriangleAt(QPointF point, double barycentric[3]) const {
  const QPointF at = (point - domain_.topLeft()) / step_;
  // Pinned vertices can move by up to half a step, so the 3 by 3 block of neighbouring squares is
  // searched and the triangle with the largest smallest barycentric weight wins. That weight is at
  // least 0 when the point lies inside.
  const int column = static_cast<int>(std::floor(at.x())), row = static_cast<int>(std::floor(at.y()));
  // Pinned vertices move by up to half a step, so the point may lie in a
  // triangle of a neighbouring square.
  int best = -1;
  double bestInside = -std::numeric_limits<double>::infinity();
  double bestWeights[3] = {};
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      const int c = column + dc, r = row + dr;
      if (c < 0 || r < 0 || c + 1 >= columns_ || r + 1 >= rows_) continue;
      for (int half = 0; half < 2; ++half) {
        const int index = 2 * (r * (columns_ - 1) + c) + half;
        const Triangle& t = triangles_[index];
        double weights[3];
        for (int k = 0; k < 3; ++k) {
          // Barycentric coordinates are affine, so each one is its value at corner 0, which is 1
          // for k = 0 and 0 otherwise, plus its gradient dotted with the offset from that corner.
          weights[k] = (k == 0 ? 1.0 : 0.0) + QPointF::dotProduct(t.gradient[k], point - sources_[t.v[0]]);
        }
        const double inside = std::min({weights[0], weights[1], weights[2]});
        if (inside > bestInside) {
          bestInside = inside;
          best = index;
          std::copy(weights, weights + 3, bestWeights);
        }
      }
    }
  }
  // A point beyond the grid edge lies inside no candidate triangle and fails. The tolerance lets
  // points on shared edges through.
  if (best < 0 || bestInside < -1e-9) Fail("mesh warp: a point outside the domain");
  std::copy(bestWeights, bestWeights + 3, barycentric);
  return best;
}

QPointF MeshWarp::Map(QPointF point) const {
  double barycentric[3];
  const Triangle& t = triangles_[TriangleAt(point, barycentric)];
  QPointF mapped;
  // Linear inside the triangle and continuous across its edges, since neighbours share the targets
  // of their shared vertices.
  for (int k = 0; k < 3; ++k) mapped += barycentric[k] * targets_[t.v[k]];
  return mapped;
}

Jacobian2 MeshWarp::JacobianAt(QPointF point) const {
  double barycentric[3];
  return TriangleJacobian(TriangleAt(point, barycentric));
}

QPointF MeshWarp::TriangleCentre(int triangle) const {
  const Triangle& t = triangles_[triangle];
  // Centroid of the source corners, in the domain's km.
  return (sources_[t.v[0]] + sources_[t.v[1]] + sources_[t.v[2]]) / 3;
}

Jacobian2 MeshWarp::TriangleJacobian(int triangle) const {
  const Triangle& t = triangles_[triangle];
  // Constant over the triangle, so JacobianAt changes in steps across edges.
  Jacobian2 j{0, 0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    const QPointF u = targets_[t.v[k]];
    j.xx += u.x() * t.gradient[k].x();
    j.xy += u.x() * t.gradient[k].y();
    j.yx += u.y() * t.gradient[k].x();
    j.yy += u.y() * t.gradient[k].y();
  }
  return j;
}

}  // namespace orvanta::picgen
