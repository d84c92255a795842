#pragma once
// Reading SVG drawings: the outlines of path, rect, circle, ellipse, polygon
// and polyline elements, through nested transforms and the viewBox, in
// millimetres with y growing upwards.

#include <string>

#include "cli/drawing.h"

namespace varnest::cli {

struct SvgDrawings {
  drawing::Drawing parts;
  // The elements marked as the sheet: those whose id or one of whose classes
  // is the marker, and everything inside such a group.
  drawing::Drawing sheet;
};

// Reads the file at path. Curves that are not circular arcs become segments
// within chordTolerance (millimetres). Throws InputError, naming the file
// and the place, when the file cannot be read or is not SVG.
SvgDrawings ReadSvg(const std::string& path, const std::string& sheetMarker, double chordTolerance);

}  // namespace varnest::cli
