#pragma once
// Three-way comparison of reals under a tolerance: the one comparison that
// every geometric decision of a run goes through.

#include <algorithm>
#include <cmath>

namespace varnest {

// Tolerance used when the caller passes 0: 1e-12 of the smaller magnitude,
// never below 1e-12 itself. (That is some 4500 ulps at 1.0, not a count of
// ulps: it is a fixed fraction.)
inline constexpr double kDefaultRelativeTolerance = 1e-12;

// Returns 0 when |a - b| <= t, otherwise -1 for a < b and 1 for a > b.
// A NaN on either side compares as greater: the result is always defined.
inline int FuzzyCompare(double a, double b, double t = 0.0) {
  if (t == 0.0) {
    t = std::max(std::min(std::fabs(a), std::fabs(b)) * kDefaultRelativeTolerance,
                 kDefaultRelativeTolerance);
  }
  if (a < b) return (b - a <= t) ? 0 : -1;
  return (a - b <= t) ? 0 : 1;
}

// The run's Precision is a single number, and the geometry compares it
// against quantities of several kinds: lengths and coordinates, products of
// lengths (squared lengths, cross products, discriminants), areas, angles in
// degrees and in radians, and numbers of strips. Those comparisons are fixed
// as they are, since changing one would move pieces; each call site names the
// kind it compares, so that the mix is seen here and nowhere else. Every one
// of them is FuzzyCompare with the tolerance as given.
inline int CompareLengths(double a, double b, double t) { return FuzzyCompare(a, b, t); }
inline int CompareLengthProducts(double a, double b, double t) { return FuzzyCompare(a, b, t); }
inline int CompareAreas(double a, double b, double t) { return FuzzyCompare(a, b, t); }
inline int CompareDegrees(double a, double b, double t) { return FuzzyCompare(a, b, t); }
inline int CompareRadians(double a, double b, double t) { return FuzzyCompare(a, b, t); }
// A length divided by the strip height.
inline int CompareStripCounts(double a, double b, double t) { return FuzzyCompare(a, b, t); }

}  // namespace varnest
