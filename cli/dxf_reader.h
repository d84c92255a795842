#pragma once
// Reading DXF drawings (ASCII and binary, R12 to R2018) with dime: the
// contour entities of the chosen layers, through block inserts, in
// millimetres.

#include <optional>
#include <string>
#include <vector>

#include "cli/drawing.h"

namespace varnest::cli {

struct DxfReadOptions {
  // The layers that hold cut contours; empty: every layer.
  std::vector<std::string> layers;
  // The file's unit in millimetres, over what its $INSUNITS says.
  std::optional<double> millimetresPerUnit;
  // How far the segments that stand for an ellipse or a spline may stray
  // from it, in millimetres.
  double chordTolerance = 0.01;
};

// Throws InputError, naming the file (and the line, where dime knows it),
// when the file cannot be read as DXF.
drawing::Drawing ReadDxf(const std::string& path, const DxfReadOptions& options);

// The length of a unit name ("mm", "cm", "m", "in", "ft") in millimetres;
// nothing for any other name.
std::optional<double> MillimetresPerUnit(const std::string& name);

}  // namespace varnest::cli
