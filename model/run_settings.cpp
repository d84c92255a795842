/*
 * Works out how far parts are grown for the cutter: the diameter itself under cutter type 0,
 * otherwise rounded up to whole raster strips, keeping the count when the diameter lies within the
 * precision of a whole one; TRunSettings forwards its own fields here.
 */
#include "varnest/model/run_settings.h"

#include <cmath>

#include "varnest/geometry/fuzzy.h"

namespace varnest {

namespace {

// A resolution of zero, below zero or NaN fails the first test, so no caller ever divides by zero
// or by NaN.
bool Roundable(double cutterDiameter, double resolution) {
  return resolution > 0.0 && std::isfinite(resolution) && std::isfinite(cutterDiameter);
}

}  // namespace

double GrowthDistance(double cutterDiameter, int32_t cutterType, double resolution,
                      double precision) {
  // Without a usable strip height there is nothing to round to.
  if (cutterType == 0 || !Roundable(cutterDiameter, resolution)) return cutterDiameter;
  // Example: diameter 2.5 at resolution 1 gives 2 strips and a whole of 2, which differs from 2.5,
  // so the result is 3 strips, 3.0.
  const double strips = std::trunc(cutterDiameter / resolution);
  const double whole = strips * resolution;
  if (CompareLengths(whole, cutterDiameter, precision) == 0) return whole;
  return (strips + 1.0) * resolution;
}

double GrowthStrips(double cutterDiameter, double resolution, double precision) {
  if (!Roundable(cutterDiameter, resolution)) return 0.0;
  const double strips = std::trunc(cutterDiameter / resolution);
  return CompareLengths(strips * resolution, cutterDiameter, precision) == 0 ? strips
                                                                             : strips + 1.0;
}

double TRunSettings::GrowthDistance() const {
  return varnest::GrowthDistance(CutterDiameter, CutterType, Resolution, Precision);
}

double TRunSettings::GrowthStrips() const {
  return varnest::GrowthStrips(CutterDiameter, Resolution, Precision);
}

double SoundPrecision(double precision) {
  if (std::isnan(precision)) return kDefaultPrecision;
  return std::fabs(precision);
}

double NonNegativeLength(double length) { return length > 0.0 ? length : 0.0; }

}  // namespace varnest
