// A smooth warp of the plane that bends and shifts more than it stretches:
// a sheet of triangles fitted through pinned points so that every small
// piece keeps its shape (turned and scaled, hardly squashed) and the scale
// and the turn change only gradually across the sheet.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <vector>

namespace orvanta::picgen {

// The derivative of a map of the plane at a point.
struct Jacobian2 {
  double xx = 1, xy = 0;  // d(out.x)/dx, d(out.x)/dy
  double yx = 0, yy = 1;  // d(out.y)/dx, d(out.y)/dy

  double Determinant() const { return xx * yy - xy * yx; }
  // The larger principal stretch over the smaller: 1 where the map only
  // turns and scales, infinite where it folds.
  double StretchRatio() const;
  // The geometric mean of the two principal stretches (map units per
  // source unit).
  double Scale() const;
};

// A source point and where the warp must carry it. An exact pin is met to
// rounding; a soft pin (weight > 0) pulls against the sheet's stiffness.
struct WarpPin {
  QPointF source;
  QPointF target;
  double weight = 0;  // 0 for an exact pin
};

// How much the sheet resists, at a point: changing shape (squashing or
// shearing, against turning and scaling) and bending (the turn or the scale
// changing from place to place).
struct Stiffness {
  double shape = 1;
  double bending = 1;
};

class MeshWarp {
 public:
  // Fits the sheet over domain, a grid of squares of side step cut into two
  // triangles each. The grid vertex nearest to each exact pin is moved onto
  // the pin's source. bendingLength (in source units) weighs bending
  // against change of shape. stiffness is asked once per grid vertex.
  // Fails (std::runtime_error) with pins too few to hold the sheet in place
  // (two, or one exact), a pin outside the domain or two exact pins on one
  // vertex.
  MeshWarp(QRectF domain, double step, double bendingLength, const QList<WarpPin>& pins,
           const std::function<Stiffness(QPointF)>& stiffness);

  // Where the point lands. Fails (std::runtime_error) outside the domain.
  QPointF Map(QPointF point) const;
  // The derivative at the point: that of the triangle holding it.
  Jacobian2 JacobianAt(QPointF point) const;

  // The triangles, for checks over the whole sheet: the centre of each in
  // the source plane and its derivative.
  int TriangleCount() const { return static_cast<int>(triangles_.size()); }
  QPointF TriangleCentre(int triangle) const;
  Jacobian2 TriangleJacobian(int triangle) const;

 private:
  struct Triangle {
    int v[3];
    QPointF gradient[3];  // the gradient of each vertex's hat function
  };
  int Vertex(int column, int row) const { return row * columns_ + column; }
  int TriangleAt(QPointF point, double barycentric[3]) const;

  QRectF domain_;
  double step_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<QPointF> sources_;  // grid vertices in the source plane
  std::vector<QPointF> targets_;  // and where they land
  std::vector<Triangle> triangles_;
};

}  // namespace orvanta::picgen
