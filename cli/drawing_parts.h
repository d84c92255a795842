#pragma once
// Parts and stocks from drawings: `--part bracket.dxf:12:step=90:mirror`,
// `--stock remnant.dxf`. Each outline of a drawing with its holes is one part
// (or one stock, its holes the defects).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/problem.h"

namespace varnest::cli {

// What the command line says about every drawing at once.
struct DrawingOptions {
  // DXF layers of the part drawings that hold cut contours; empty: all.
  // Stock drawings are read whole.
  std::vector<std::string> layers;
  // Overrides the file's own unit: "mm", "cm", "m", "in" or "ft".
  std::string units;
  // Ends of contour pieces this close join, in the file's unit.
  double joinTolerance = 0.01;
  // How far segments may stray from the ellipses, splines and Bézier curves
  // they stand for, in millimetres.
  double chordTolerance = 0.01;
  // SVG elements whose id or class is this are the sheet.
  std::string sheetMarker = "sheet";
};

// One --part or --stock value: the file, then fields separated by ':' in any
// order: a quantity ("12", or "*" for as many stocks as the parts need),
// "step=DEGREES", "mirror", "priority=N".
struct DrawingFile {
  std::string path;
  std::optional<int32_t> quantity;
  bool unlimited = false;
  std::optional<double> rotationStep;
  bool mirror = false;
  int32_t priority = 0;
};

// Throws InputError naming the value when a field is not one of the above.
DrawingFile ParseDrawingFile(const std::string& text);

// The parts of each file's drawing, appended to the problem's; each outline
// is an entry of the file's quantity. Warnings about the drawings (left-out
// contours, entities that are not contours) are appended to `warnings`.
// Throws InputError for a file that cannot be read, and for a drawing with
// no closed contour at all.
void AddDrawingParts(Problem& problem, const std::vector<DrawingFile>& files,
                     const DrawingOptions& options, std::vector<std::string>& warnings);
// The same for stocks: each outline a stock, the contours inside it its
// defects. The sheet-marked elements of an SVG, when it has any, are its
// stock.
void AddDrawingStocks(Problem& problem, const std::vector<DrawingFile>& files,
                      const DrawingOptions& options, std::vector<std::string>& warnings);

}  // namespace varnest::cli
