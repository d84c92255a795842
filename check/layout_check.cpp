/*
 * Checks a nested layout sheet by sheet. It flattens the stock, its defects and each placed piece
 * into Boost.Geometry polygons. Then it measures the area each piece has outside the stock, on a
 * defect or shared with another piece, and the gaps it keeps against the promised clearances.
 * SheetCheck::Run builds the stock first, and a stock that cannot be built ends the sheet with a
 * single kBadStock. After that come defects, pieces, the checks of each piece against the stock,
 * and finally the pair checks, found by a sweep over the boxes. Describe turns findings into text,
 * and HolesOutsidePart applies the same area measure to the holes of one part.
 */
#include "check/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "check/clearance.h"
#include "check/flatten.h"

// Not among the algorithms that boost/geometry.hpp brings in.
#include <boost/geometry/algorithms/point_on_surface.hpp>

namespace varnest::check {

namespace bg = boost::geometry;

namespace {

// A rebuilt piece: the material it occupies (outline minus usable holes).
struct PieceRegion {
  // The outline is flattened with kShrink. The material may split into several polygons once the
  // grown usable holes are taken out.
  Polygon outline;
  Region material;
  std::vector<Polygon> usableHoles;  // grown, as taken out of the material
  Box box;
  // This is the perimeter of the material, including the rims of its usable holes. It scales the
  // area below which an overlap counts as noise.
  double boundary = 0.0;
  // Tested against another piece's usable holes to choose which promised gap applies to the pair.
  Point inside;  // a point of the outline's interior
};

// A defect flattened with kShrink, with its box for quick rejection, its perimeter for the noise
// threshold and an interior point for the usable-hole test.
struct DefectRegion {
  Polygon polygon;
  Box box;
  double boundary = 0.0;
  Point inside;
};

// The larger side of the box of a shape's vertices or circle: the length
// against which the tolerances are scaled. Arcs may bulge beyond it; it is a
// scale, not a bound.
double ShapeSize(const Shape& shape) {
  // fabs keeps the scale positive whatever the sign of the radius.
  if (shape.IsCircle()) return 2.0 * std::fabs(shape.radius);
  if (shape.vertices.empty()) return 0.0;
  double minX = shape.vertices.front().x, maxX = minX;
  double minY = shape.vertices.front().y, maxY = minY;
  double arcs = 0.0;  // the widest circle of an arc
  for (const Vertex& v : shape.vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
    // Twice the distance from a vertex to its arc's centre is that circle's diameter. For example,
    // one vertex at (5,0) around centre (0,0) has a zero vertex box but gives arcs = 10.
    if (v.isArc) arcs = std::max(arcs, 2.0 * std::hypot(v.x - v.centerX, v.y - v.centerY));
  }
  const double size = std::max(maxX - minX, maxY - minY);
  // A circle given as one vertex and an arc of a full turn has all its size
  // in the arc.
  return size > 0.0 ? size : arcs;
}

}  // namespace

// The engine sets its integer scale by the true extent; the box of the
// vertices alone would take a stock whose long arc reaches far beyond its
// vertices for a small one, and hold the engine's rounding there to a
// tolerance a hundred times too fine.
double SheetSize(const Shape& stock) {
  // Circles and shapes without vertices have nothing beyond ShapeSize. Otherwise the exact extent
  // includes the arcs, and a non-finite extent falls back to the vertex size.
  const double vertices = ShapeSize(stock);
  if (stock.IsCircle() || stock.vertices.empty()) return vertices;
  const Extent extent = ExactExtent(stock);
  const double size = std::max(extent.Width(), extent.Height());
  return std::isfinite(size) ? std::max(size, vertices) : vertices;
}

namespace {

// The tolerances of one sheet (or part) in its own units.
struct Scale {
  // Every tolerance is a fixed fraction of one length. For example, with length 1000 and the
  // default options, chord is 0.01, depth 1e-4 and clearance 1e-3. The grid is 2^-17 (about
  // 7.6e-6), the largest power of two not above 1000 x 2^-26 (about 1.49e-5).
  double size = 0.0;
  double chord = 0.0;
  double depth = 0.0;
  double grid = 0.0;
  double clearance = 0.0;

  Scale(double length, const CheckOptions& options)
      : size(length),
        chord(options.relativeChordTolerance * length),
        depth(options.relativeDepthTolerance * length),
        grid(SnapGrid(length)),
        clearance(options.relativeClearanceTolerance * length) {}
};

// The outline is copied so the sheet is left untouched. Only a circular stock has its margin taken
// off its radius here. Growing the stock means flattening never puts a piece outside it, and a
// failed flattening becomes kBadStock in Run.
std::optional<Polygon> StockPolygon(const Stock& stock, const Scale& scale) {
  Shape outline = stock.outline;
  if (outline.IsCircle()) outline.radius -= stock.margin;
  FlatShape flat = FlattenShape(outline, Bias::kGrow, scale.chord, scale.grid);
  if (flat.status != FlattenStatus::kOk) return std::nullopt;
  return std::move(flat.polygon);
}

// The piece's outline, shrunk, minus its usable holes, grown. Holes that may
// not receive pieces stay material: a piece inside one is an overlap.
std::optional<PieceRegion> BuildPiece(const PlacedPiece& piece, const Scale& scale) {
  FlatShape outline = FlattenShape(piece.outline, Bias::kShrink, scale.chord, scale.grid);
  if (outline.status == FlattenStatus::kEmpty && scale.size > 0.0) {
    // A sliver between an arc and its chord, thinner than the sheet's chord
    // tolerance, shrinks to nothing at that tolerance; at one scaled to the
    // piece's own size it keeps its area.
    const double own = std::min(1.0, ShapeSize(piece.outline) / scale.size);
    outline = FlattenShape(piece.outline, Bias::kShrink, scale.chord * own, scale.grid);
  }
  if (outline.status != FlattenStatus::kOk) return std::nullopt;
  PieceRegion region;
  region.outline = std::move(outline.polygon);
  region.material.push_back(region.outline);
  for (const Hole& hole : piece.holes) {
    // Holes that may not receive pieces are skipped, so they stay part of the material.
    if (!hole.nestInside) continue;
    FlatShape flat = FlattenShape(hole.shape, Bias::kGrow, scale.chord, scale.grid);
    if (flat.status == FlattenStatus::kEmpty) continue;  // no room to take away
    // A usable hole that is not finite or crosses itself makes the whole piece unbuildable, which
    // BuildPieces reports as kBadPiece.
    if (flat.status != FlattenStatus::kOk) return std::nullopt;
    Region rest;
    // Each hole is taken from what the previous holes left, so overlapping holes are handled in
    // turn.
    bg::difference(region.material, flat.polygon, rest);
    region.material = std::move(rest);
    region.usableHoles.push_back(std::move(flat.polygon));
  }
  // The outline's box also bounds the material, since holes only remove area.
  bg::envelope(region.outline, region.box);
  region.boundary = static_cast<double>(bg::perimeter(region.material));
  // This may throw, which BuildPieces catches like any other failure to build.
  region.inside = bg::return_point_on_surface(region.outline);
  return region;
}

// SharedArea returns nullopt when Boost.Geometry throws. Callers report that as kUndecided,
// neither a pass nor an overlap.
template <typename A, typename B>
std::optional<double> SharedArea(const A& a, const B& b) {
  try {
    Region shared;
    bg::intersection(a, b, shared);
    return bg::area(shared);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Measures the area of the piece that lies beyond the stock outline, with the same
// nullopt-on-exception rule.
std::optional<double> AreaOutside(const Polygon& piece, const Polygon& outline) {
  try {
    Region outside;
    bg::difference(piece, outline, outside);
    return bg::area(outside);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

template <typename A, typename B>
std::optional<double> Distance(const A& a, const B& b) {
  try {
    // The distance is 0 for geometries that touch or intersect.
    return static_cast<double>(bg::distance(a, b));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Whether two boxes come within `reach` of each other.
bool WithinReach(const Box& a, const Box& b, double reach) {
  // Each box is widened by reach, and the comparisons are inclusive. With reach 0, boxes that only
  // share an edge still count as within reach.
  return a.min_corner().x() - reach <= b.max_corner().x() &&
         b.min_corner().x() - reach <= a.max_corner().x() &&
         a.min_corner().y() - reach <= b.max_corner().y() &&
         b.min_corner().y() - reach <= a.max_corner().y();
}

bool InUsableHole(const PieceRegion& host, const Point& point) {
  // covered_by counts a point on a hole's boundary as inside it.
  return std::any_of(host.usableHoles.begin(), host.usableHoles.end(),
                     [&](const Polygon& hole) { return bg::covered_by(point, hole); });
}

// The checks of one sheet, sharing its scale, promised gaps and findings.
class SheetCheck {
 public:
  // The scale is the larger of the sheet's own size and the run's size, and the promised gaps are
  // worked out once per sheet.
  SheetCheck(const Sheet& sheet, int32_t sheetIndex, const CheckOptions& options)
      : FSheet(sheet),
        FIndex(sheetIndex),
        FScale(std::max(SheetSize(sheet.stock.outline), options.runSize), options),
        FGaps(options.Promised()) {}

  std::vector<Finding> Run() {
    // A size that is not positive and finite skips flattening and is reported as bad stock.
    const std::optional<Polygon> stock = std::isfinite(FScale.size) && FScale.size > 0.0
                                             ? StockPolygon(FSheet.stock, FScale)
                                             : std::nullopt;
    if (!stock) {
      Add({FindingKind::kBadStock, FIndex, -1, -1});
      // The findings are moved out, so Run is meant to be called once on each object.
      return std::move(FFindings);
    }
    FStock = *stock;
    // Defects and pieces must be built before the loops below read FDefects and FPieces.
    BuildDefects();
    BuildPieces();
    for (size_t i = 0; i < FPieces.size(); ++i) {
      if (FPieces[i]) CheckAgainstStock(static_cast<int32_t>(i), *FPieces[i]);
    }
    CheckPairs();
    return std::move(FFindings);
  }

 private:
  void Add(Finding finding) { FFindings.push_back(finding); }
  // A gap short of its promise by more than the tolerance.
  bool TooClose(double distance, double required) const {
    // Example: with required 2 and clearance 0.001, a gap of 1.9995 passes and 1.998 is too close.
    // A required gap of 0 or less never flags.
    return required > 0.0 && distance < required - FScale.clearance;
  }

  void BuildDefects() {
    const std::vector<Hole>& holes = FSheet.stock.defects;
    // FDefects keeps the indices of the stock's defects. Entries stay empty for defects that are
    // empty, bad or throwing, and later loops skip those entries.
    FDefects.resize(holes.size());
    for (size_t d = 0; d < holes.size(); ++d) {
      FlatShape flat = FlattenShape(holes[d].shape, Bias::kShrink, FScale.chord, FScale.grid);
      // A shrunk defect that flattens to nothing has no area to cover, so it gives no finding.
      if (flat.status == FlattenStatus::kEmpty) continue;  // nothing to cover
      if (flat.status != FlattenStatus::kOk) {
        Add({FindingKind::kBadStock, FIndex, -1, static_cast<int32_t>(d)});
        continue;
      }
      DefectRegion region;
      region.polygon = std::move(flat.polygon);
      bg::envelope(region.polygon, region.box);
      region.boundary = static_cast<double>(bg::perimeter(region.polygon));
      try {
        region.inside = bg::return_point_on_surface(region.polygon);
      } catch (const std::exception&) {
        Add({FindingKind::kBadStock, FIndex, -1, static_cast<int32_t>(d)});
        continue;
      }
      FDefects[d] = std::move(region);
    }
  }

  void BuildPieces() {
    FPieces.resize(FSheet.pieces.size());
    for (size_t i = 0; i < FPieces.size(); ++i) {
      try {
        // An exception from flattening or from Boost.Geometry becomes kBadPiece, the same as a
        // nullopt result.
        FPieces[i] = BuildPiece(FSheet.pieces[i], FScale);
      } catch (const std::exception&) {
        FPieces[i].reset();
      }
      if (!FPieces[i]) Add({FindingKind::kBadPiece, FIndex, static_cast<int32_t>(i), -1});
    }
  }

  // The stock's outline and its defects, against one piece.
  void CheckAgainstStock(int32_t index, const PieceRegion& piece) {
    // The outline is used here, not the material, so usable holes do not affect whether a piece
    // leaves its stock.
    const std::optional<double> outside = AreaOutside(piece.outline, FStock);
    if (!outside) {
      Add({FindingKind::kUndecided, FIndex, index, -1});
    } else if (*outside > FScale.depth * static_cast<double>(bg::perimeter(piece.outline))) {
      Add({FindingKind::kOutsideStock, FIndex, index, -1, *outside});
    } else if (FGaps.toStockEdge > 0.0) {
      // The gap is measured to the stock's outline as a linestring. A piece inside a polygon would
      // be at distance 0 from it, whereas the linestring gives the distance to the border.
      const bg::model::linestring<Point> edge(FStock.outer().begin(), FStock.outer().end());
      const std::optional<double> gap = Distance(piece.outline, edge);
      if (!gap) {
        Add({FindingKind::kUndecided, FIndex, index, -1});
      } else if (TooClose(*gap, FGaps.toStockEdge)) {
        Add({FindingKind::kNearStockEdge, FIndex, index, -1, 0.0, *gap, FGaps.toStockEdge});
      }
    }
    // The box filter reaches as far as the larger of the two gaps a defect may be held to.
    const double reach = std::max(FGaps.toDefect, FGaps.defectInUsableHole);
    for (size_t d = 0; d < FDefects.size(); ++d) {
      if (!FDefects[d]) continue;
      const DefectRegion& defect = *FDefects[d];
      const int32_t other = static_cast<int32_t>(d);
      if (!WithinReach(piece.box, defect.box, reach)) continue;
      // Boxes that do not intersect can share no area, so the overlay is skipped and 0 is used.
      const std::optional<double> covered = bg::intersects(piece.box, defect.box)
                                                ? SharedArea(piece.material, defect.polygon)
                                                : std::optional<double>(0.0);
      if (!covered) {
        Add({FindingKind::kUndecided, FIndex, index, -1});
        continue;
      }
      if (*covered > FScale.depth * std::min(piece.boundary, defect.boundary)) {
        Add({FindingKind::kOnDefect, FIndex, index, other, *covered});
        continue;
      }
      // A defect whose interior point lies in one of the piece's usable holes is held to the gap
      // for defects in usable holes.
      const double required =
          InUsableHole(piece, defect.inside) ? FGaps.defectInUsableHole : FGaps.toDefect;
      if (!(required > 0.0)) continue;
      // Measuring from the material gives, for a defect inside a usable hole, its distance to the
      // hole's rim.
      const std::optional<double> gap = Distance(piece.material, defect.polygon);
      if (!gap) {
        Add({FindingKind::kUndecided, FIndex, index, -1});
      } else if (TooClose(*gap, required)) {
        Add({FindingKind::kNearDefect, FIndex, index, other, 0.0, *gap, required});
      }
    }
  }

  // One pair of pieces whose boxes come within the reach of a promised gap.
  void CheckPair(int32_t i, int32_t j, std::vector<Finding>& found) const {
    // Results go to the caller's vector, not FFindings, so CheckPairs can sort them before
    // appending. Both indices refer to pieces that were built.
    const PieceRegion& first = *FPieces[static_cast<size_t>(i)];
    const PieceRegion& second = *FPieces[static_cast<size_t>(j)];
    // An overlap or an undecided area ends the pair, so no gap finding follows it.
    if (bg::intersects(first.box, second.box)) {
      const std::optional<double> area = SharedArea(first.material, second.material);
      if (!area) {
        found.push_back({FindingKind::kUndecided, FIndex, i, j});
        return;
      }
      if (*area > FScale.depth * std::min(first.boundary, second.boundary)) {
        found.push_back({FindingKind::kOverlap, FIndex, i, j, *area});
        return;
      }
    }
    // The pair is nested when either piece's interior point lies in a usable hole of the other.
    const bool nested = InUsableHole(first, second.inside) || InUsableHole(second, first.inside);
    const double required = nested ? FGaps.pieceInUsableHole : FGaps.betweenPieces;
    // This per-pair check uses the gap that actually applies, which may be narrower than the
    // sweep's reach.
    if (!(required > 0.0) || !WithinReach(first.box, second.box, required)) return;
    const std::optional<double> gap = Distance(first.material, second.material);
    if (!gap) {
      found.push_back({FindingKind::kUndecided, FIndex, i, j});
    } else if (TooClose(*gap, required)) {
      found.push_back({FindingKind::kTooClose, FIndex, i, j, 0.0, *gap, required});
    }
  }

  void CheckPairs() {
    // Sweep over the boxes in order of their left side: only pairs whose
    // boxes come within the largest promised gap of each other are looked at.
    const double reach = std::max(FGaps.betweenPieces, FGaps.pieceInUsableHole);
    std::vector<int32_t> order;
    for (size_t i = 0; i < FPieces.size(); ++i) {
      if (FPieces[i]) order.push_back(static_cast<int32_t>(i));
    }
    const auto box = [&](int32_t i) -> const Box& { return FPieces[static_cast<size_t>(i)]->box; };
    // stable_sort keeps pieces with equal left sides in index order.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return box(a).min_corner().x() < box(b).min_corner().x();
    });
    std::vector<Finding> found;
    for (size_t a = 0; a < order.size(); ++a) {
      for (size_t b = a + 1; b < order.size(); ++b) {
        // Boxes later in the order start no further left, so once one starts beyond a's reach, no
        // later one can come within it.
        if (box(order[b]).min_corner().x() - reach > box(order[a]).max_corner().x()) break;
        if (!WithinReach(box(order[a]), box(order[b]), reach)) continue;
        // The lower index goes first, so every pair finding has piece < other.
        CheckPair(std::min(order[a], order[b]), std::max(order[a], order[b]), found);
      }
    }
    // Sorting by piece and then other puts the pair findings in index order, whatever order the
    // sweep visited them in.
    std::sort(found.begin(), found.end(), [](const Finding& x, const Finding& y) {
      return x.piece != y.piece ? x.piece < y.piece : x.other < y.other;
    });
    FFindings.insert(FFindings.end(), found.begin(), found.end());
  }

  const Sheet& FSheet;
  const int32_t FIndex;
  const Scale FScale;
  const Clearances FGaps;
  Polygon FStock;
  std::vector<std::optional<DefectRegion>> FDefects;
  std::vector<std::optional<PieceRegion>> FPieces;
  std::vector<Finding> FFindings;
};

std::string PieceName(const Sheet* sheet, int32_t piece) {
  char text[96];
  // With no sheet or an index out of range, only the bare index is printed. snprintf truncates
  // text that does not fit the buffer.
  if (sheet != nullptr && piece >= 0 && piece < static_cast<int32_t>(sheet->pieces.size())) {
    const PlacedPiece& p = sheet->pieces[static_cast<size_t>(piece)];
    std::snprintf(text, sizeof text, "piece %d (part %d, id %d)", piece, p.partIndex, p.partId);
  } else {
    std::snprintf(text, sizeof text, "piece %d", piece);
  }
  return text;
}

std::string StockName(const Sheet* sheet) {
  if (sheet == nullptr) return "its stock";
  char text[64];
  std::snprintf(text, sizeof text, "stock %d (id %d)", sheet->stock.index, sheet->stock.id);
  return text;
}

std::string DefectName(const Sheet* sheet, int32_t defect) {
  char text[64];
  if (sheet != nullptr && defect >= 0 &&
      defect < static_cast<int32_t>(sheet->stock.defects.size())) {
    std::snprintf(text, sizeof text, "defect %d (id %d)", defect,
                  sheet->stock.defects[static_cast<size_t>(defect)].id);
  } else {
    std::snprintf(text, sizeof text, "defect %d", defect);
  }
  return text;
}

std::string Number(double value) {
  char text[48];
  // %.6g prints six significant digits.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string Gap(const Finding& finding) { return " is " + Number(finding.distance) + " from "; }

std::string Promise(const Finding& finding) {
  return "; the cutter leaves " + Number(finding.required);
}

}  // namespace

std::vector<Finding> CheckSheet(const Sheet& sheet, int32_t sheetIndex,
                                const CheckOptions& options) {
  return SheetCheck(sheet, sheetIndex, options).Run();
}

Clearances CheckOptions::Promised() const {
  // Gaps given directly take precedence over those derived from the cutter.
  if (gaps) return *gaps;
  return PromisedClearances(cutterDiameter, cutterType, resolution, precision);
}

CheckOptions OptionsForCutter(double cutterDiameter, int32_t cutterType, double resolution,
                              double precision) {
  CheckOptions options;
  options.cutterDiameter = cutterDiameter;
  options.cutterType = cutterType;
  options.resolution = resolution;
  options.precision = precision;
  return options;
}

std::vector<Finding> CheckLayout(const std::vector<Sheet>& sheets, const CheckOptions& options) {
  std::vector<Finding> findings;
  for (size_t s = 0; s < sheets.size(); ++s) {
    // Each sheet is checked on its own, with its position in the vector as its index.
    std::vector<Finding> more = CheckSheet(sheets[s], static_cast<int32_t>(s), options);
    findings.insert(findings.end(), more.begin(), more.end());
  }
  return findings;
}

namespace {

std::string DescribeOn(const Finding& finding, const Sheet* sheet) {
  const std::string where = "sheet " + std::to_string(finding.sheet) + ": ";
  switch (finding.kind) {
    case FindingKind::kOverlap:
      return where + PieceName(sheet, finding.piece) + " overlaps " +
             PieceName(sheet, finding.other) + " by an area of " + Number(finding.area);
    case FindingKind::kOutsideStock:
      return where + PieceName(sheet, finding.piece) + " reaches outside " + StockName(sheet) +
             " by an area of " + Number(finding.area);
    case FindingKind::kOnDefect:
      return where + PieceName(sheet, finding.piece) + " covers " +
             DefectName(sheet, finding.other) + " of " + StockName(sheet) + " by an area of " +
             Number(finding.area);
    case FindingKind::kBadPiece:
      return where + PieceName(sheet, finding.piece) +
             " has an outline or usable hole that is empty, not finite or crosses itself";
    case FindingKind::kBadStock:
      // A defect index marks a defect that could not be rebuilt, as opposed to the stock outline
      // itself.
      if (finding.other >= 0) {
        return where + DefectName(sheet, finding.other) + " of " + StockName(sheet) +
               " is not finite or crosses itself";
      }
      return where + StockName(sheet) +
             " has an outline that is empty, not finite or crosses itself";
    case FindingKind::kUndecided:
      return where + "the check could not compute the shared area or the distance of " +
             PieceName(sheet, finding.piece) +
             (finding.other >= 0 ? " and " + PieceName(sheet, finding.other)
                                 : std::string(" and its stock or a defect"));
    case FindingKind::kTooClose:
      return where + PieceName(sheet, finding.piece) + Gap(finding) +
             PieceName(sheet, finding.other) + Promise(finding);
    case FindingKind::kNearStockEdge:
      return where + PieceName(sheet, finding.piece) + Gap(finding) + "the edge of " +
             StockName(sheet) + Promise(finding);
    case FindingKind::kNearDefect:
      return where + PieceName(sheet, finding.piece) + Gap(finding) +
             DefectName(sheet, finding.other) + " of " + StockName(sheet) + Promise(finding);
  }
  // Reached only for a value outside the listed kinds.
  return where + "unknown finding";
}

}  // namespace

std::string Describe(const Finding& finding, const std::vector<Sheet>& sheets) {
  // A sheet index out of range passes null, so the names fall back to bare indices.
  return DescribeOn(finding,
                    finding.sheet >= 0 && finding.sheet < static_cast<int32_t>(sheets.size())
                        ? &sheets[static_cast<size_t>(finding.sheet)]
                        : nullptr);
}

std::string Describe(const Finding& finding, const Sheet& sheet) {
  return DescribeOn(finding, &sheet);
}

std::vector<HoleOutsidePart> HolesOutsidePart(const Shape& outline, const std::vector<Hole>& holes,
                                              const CheckOptions& options) {
  std::vector<HoleOutsidePart> found;
  // The part is scaled by its own size, not by a sheet's.
  const Scale scale(ShapeSize(outline), options);
  if (!(scale.size > 0.0) || !std::isfinite(scale.size)) return found;
  // The outline grown and the holes shrunk: flattening alone never makes a
  // hole look as if it crossed.
  const FlatShape part = FlattenShape(outline, Bias::kGrow, scale.chord, scale.grid);
  // An outline that cannot be rebuilt gives no findings here.
  if (part.status != FlattenStatus::kOk) return found;
  const bg::model::linestring<Point> edge(part.polygon.outer().begin(), part.polygon.outer().end());
  for (size_t h = 0; h < holes.size(); ++h) {
    const FlatShape hole = FlattenShape(holes[h].shape, Bias::kShrink, scale.chord, scale.grid);
    // A hole that cannot be rebuilt is skipped silently.
    if (hole.status != FlattenStatus::kOk) continue;
    try {
      Region outside;
      bg::difference(hole.polygon, part.polygon, outside);
      const double area = bg::area(outside);
      // This is the layout's noise rule: area above depth x the hole's perimeter. The negated test
      // also skips a NaN area.
      if (!(area > scale.depth * static_cast<double>(bg::perimeter(hole.polygon)))) continue;
      // The farthest corner of what lies outside: the hole's own points
      // beyond the outline, and where it crosses it.
      double depth = 0.0;
      // Crossing points lie on the edge at distance near 0, so the maximum comes from the hole's
      // points beyond the outline.
      bg::for_each_point(outside, [&](const Point& p) {
        depth = std::max(depth, static_cast<double>(bg::distance(p, edge)));
      });
      found.push_back({static_cast<int32_t>(h), area, depth});
    } catch (const std::exception&) {
      // A hole whose overlay or distance throws is skipped without a finding.
      continue;
    }
  }
  return found;
}

}  // namespace varnest::check
