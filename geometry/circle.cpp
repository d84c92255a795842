/*
 * Computes a circle's box and area from its centre and radius, compares circles under a length
 * tolerance, and resizes, moves or turns them. Moving or turning changes only the centre, so
 * ComputeBoundingBox must run again before anything reads the box, such as the box-centre mode of
 * RotationCenterPoint.
 */
#include "varnest/geometry/circle.h"

#include "varnest/geometry/arc_primitives.h"
#include "varnest/geometry/fuzzy.h"

namespace varnest {

void TCircle::ComputeBoundingBox() {
  FMinX = FCenter.X - FRadius;
  FMinY = FCenter.Y - FRadius;
  FMaxX = FCenter.X + FRadius;
  FMaxY = FCenter.Y + FRadius;
  FWidth = FMaxX - FMinX;
  FHeight = FMaxY - FMinY;
}

void TCircle::ComputeArea() { FArea = (kPi * FRadius) * FRadius; }

bool TCircle::SameShape(const TCircle& other, double tolerance) const {
  return CompareLengths(FRadius, other.FRadius, tolerance) == 0 &&
         CompareLengths(FCenter.X, other.FCenter.X, tolerance) == 0 &&
         CompareLengths(FCenter.Y, other.FCenter.Y, tolerance) == 0;
}

void TCircle::Grow(double distance) {
  FRadius += distance;
  if (FRadius < 0.0) FRadius = 0.0;
}

void TCircle::Shrink(double distance) {
  FRadius -= distance;
  // A radius of 3 shrunk by 5 gives -2, which is stored as 0.
  if (FRadius <= 0.0) FRadius = 0.0;
}

void TCircle::Translate(double dx, double dy) {
  FCenter.X += dx;
  FCenter.Y += dy;
}

void TCircle::Rotate(TPoint2D center, double angle) {
  FCenter = RotatePoint(FCenter, center, angle);
}

TPoint2D TCircle::RotationCenterPoint(int32_t mode, TPoint2D given) const {
  if (mode == 0) return given;
  return TPoint2D{(FMaxX + FMinX) / 2.0, (FMaxY + FMinY) / 2.0};
}

}  // namespace varnest
