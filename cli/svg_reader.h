#pragma once
// Reading SVG drawings: the outlines of path, rect, circle, ellipse, line,
// polygon and polyline elements, through nested transforms, viewBoxes and
// uses, in millimetres with y growing upwards.

#include <string>

#include "cli/drawing.h"

namespace varnest::cli {

struct SvgDrawings {
  drawing::Drawing parts;
  // The elements marked as the sheet: those whose id or one of whose classes
  // is the marker, and everything inside such a group.
  drawing::Drawing sheet;
};

// Reads the file at path ("-" is standard input). A user unit is a px (1/96
// inch) unless the outermost svg's width and height give the viewBox units.
// Circular arcs, also under a transform that keeps circles circles, stay
// arcs and circles stay circles; other curves become segments within
// chordTolerance (millimetres, positive). A piece's source names the id of
// the nearest group with one as its layer, and the element's id or its name
// counted among its kind ("path #3") as its handle. Text, images and what
// SVG does not know are left out with a warning naming their place.
// Throws InputError, naming the file and the place, when the file cannot be
// read, is not SVG, or holds a value that cannot be read.
SvgDrawings ReadSvg(const std::string& path, const std::string& sheetMarker, double chordTolerance);

}  // namespace varnest::cli
