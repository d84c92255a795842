#include "cli/job_gaps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "check/flatten.h"
#include "varnest/geometry/offset.h"
#include "varnest/geometry/polygon.h"

namespace varnest::cli {

namespace {

TPolygon ToPolygon(const check::Shape& shape, double precision) {
  TPolygon polygon(static_cast<int32_t>(shape.vertices.size()));
  for (size_t i = 0; i < shape.vertices.size(); ++i) {
    const check::Vertex& v = shape.vertices[i];
    polygon.FVertices[i] = TPolygonVertex{v.id, v.x, v.y};
    TPolygonArc& arc = polygon.FArcs[i];
    arc.IsArc = v.isArc ? 1 : 0;
    arc.Clockwise = v.clockwise ? 1 : 0;
    arc.Center = TPoint2D{v.centerX, v.centerY};
    arc.Id = v.arcId;
  }
  polygon.CompleteArcs(precision);
  polygon.MakeCounterClockwise(precision);
  polygon.ComputeBoundingBox(precision);
  polygon.ComputeArea();
  return polygon;
}

check::Shape ToShape(const TPolygon& polygon) {
  std::vector<check::Vertex> vertices;
  for (size_t i = 0; i < polygon.FVertices.size(); ++i) {
    const TPolygonVertex& v = polygon.FVertices[i];
    const TPolygonArc& arc = polygon.FArcs[i];
    check::Vertex vertex;
    vertex.x = v.X;
    vertex.y = v.Y;
    vertex.id = v.Id;
    vertex.isArc = arc.IsArc != 0;
    vertex.centerX = arc.Center.X;
    vertex.centerY = arc.Center.Y;
    vertex.clockwise = arc.Clockwise != 0;
    vertex.arcId = arc.Id;
    vertices.push_back(vertex);
  }
  return check::Shape::Polygon(std::move(vertices));
}

// The shape moved outward by `distance` (inward when it is negative), or
// nothing when an inward move swallows it. Moving outward closes a slot of
// the shape narrower than twice the distance: that is what a grown defect is
// meant to do.
std::optional<check::Shape> Offset(const check::Shape& shape, double distance, double precision) {
  if (shape.IsCircle()) {
    const double radius = shape.radius + distance;
    if (!(radius > 0.0)) return std::nullopt;
    return check::Shape::Circle(shape.centerX, shape.centerY, radius);
  }
  TPolygon polygon = ToPolygon(shape, precision);
  if (distance == 0.0) return ToShape(polygon);
  TOffsetPolygon raw;
  const TOffsetPolygon moved = distance > 0.0 ? OffsetOutward(polygon, distance, precision, raw)
                                              : OffsetInward(polygon, -distance, precision, raw);
  if (moved.NumberOfVertices() < 3) return std::nullopt;
  return ToShape(moved);
}

// beyondCutter >= 0: what the margin asks beyond the gap the cutter keeps.
StockEntry SheetWithMargin(const StockEntry& stock, double beyondCutter, double precision) {
  StockEntry prepared = stock;
  if (beyondCutter == 0.0) return prepared;
  if (stock.shape.IsCircle()) {
    prepared.margin = stock.margin + beyondCutter;  // the usable circle: radius less margin
  } else if (auto outline = Offset(stock.shape, -beyondCutter, precision)) {
    prepared.shape = std::move(*outline);
  } else {
    prepared.shape = check::Shape::Polygon({});  // nothing of the sheet is usable
  }
  prepared.holes.clear();
  for (const check::Hole& defect : stock.holes) {
    if (auto grown = Offset(defect.shape, beyondCutter, precision)) {
      check::Hole moved = defect;
      moved.shape = std::move(*grown);
      prepared.holes.push_back(std::move(moved));
    }
  }
  return prepared;
}

// Turned by the piece's angle and mirrored as it is: where a point of the
// part's own coordinates goes, but for the piece's translation.
struct Motion {
  double cosine = 1.0;
  double sine = 0.0;
  bool mirrored = false;
  double dx = 0.0;
  double dy = 0.0;

  Motion(const check::PlacedPiece& piece) : mirrored(piece.mirrored) {
    const double a = piece.angle * std::numbers::pi / 180.0;
    cosine = std::cos(a);
    sine = std::sin(a);
  }
  void Turn(double& x, double& y) const {
    const double tx = x * cosine - y * sine;
    y = x * sine + y * cosine;
    x = mirrored ? -tx : tx;
  }
  // The translation that carries `defined` (turned) onto `placed`.
  void Match(double definedX, double definedY, double placedX, double placedY) {
    Turn(definedX, definedY);
    dx = placedX - definedX;
    dy = placedY - definedY;
  }
  void Move(double& x, double& y) const {
    Turn(x, y);
    x += dx;
    y += dy;
  }
};

// The hole as given, placed as the engine placed the prepared hole.
check::Shape PlaceLike(const check::Shape& given, const check::Shape& prepared,
                       const check::Shape& placed, const check::PlacedPiece& piece) {
  Motion motion(piece);
  if (placed.IsCircle()) {
    motion.Match(prepared.centerX, prepared.centerY, placed.centerX, placed.centerY);
  } else if (!prepared.vertices.empty() && !placed.vertices.empty()) {
    motion.Match(prepared.vertices[0].x, prepared.vertices[0].y, placed.vertices[0].x,
                 placed.vertices[0].y);
  }
  check::Shape out = given;
  if (out.IsCircle()) {
    motion.Move(out.centerX, out.centerY);
    return out;
  }
  for (check::Vertex& v : out.vertices) {
    motion.Move(v.x, v.y);
    if (v.isArc) {
      motion.Move(v.centerX, v.centerY);
      if (piece.mirrored) v.clockwise = !v.clockwise;
    }
  }
  return out;
}

}  // namespace

Problem WithJobGaps(const Problem& problem) {
  const Parameters run = problem.parameters.Resolved();
  if (!run.UsesJobGaps()) return problem;
  const double precision = *run.precision;
  const double d = *run.spacing / 2.0;
  Problem prepared = problem;
  const double beyondCutter = std::max(*run.margin - d, 0.0);
  for (StockEntry& stock : prepared.stocks) stock = SheetWithMargin(stock, beyondCutter, precision);
  for (PartEntry& part : prepared.parts) {
    for (check::Hole& hole : part.holes) {
      if (!hole.nestInside) continue;
      if (auto shrunk = Offset(hole.shape, -d, precision)) {
        hole.shape = std::move(*shrunk);
      } else {
        hole.nestInside = false;  // too narrow for anything kept d from its edge
      }
    }
  }
  return prepared;
}

void RestoreJobShapes(Layout& layout, const Problem& problem) {
  if (!problem.parameters.Resolved().UsesJobGaps()) return;
  const Problem prepared = WithJobGaps(problem);
  const std::vector<Copy> stocks = ExpandStocks(problem);
  const std::vector<Copy> parts = ExpandParts(problem);
  for (check::Sheet& sheet : layout.sheets) {
    if (sheet.stock.index >= 0 && static_cast<size_t>(sheet.stock.index) < stocks.size()) {
      const StockEntry& given =
          problem.stocks[stocks[static_cast<size_t>(sheet.stock.index)].entry];
      sheet.stock.outline = given.shape;
      sheet.stock.margin = given.margin;
      sheet.stock.defects = given.holes;
    }
    // The engine's share is of the smaller sheet it was given; the user's is
    // of the sheet as it is.
    double placed = 0.0;
    for (check::PlacedPiece& piece : sheet.pieces) {
      if (piece.partIndex < 0 || static_cast<size_t>(piece.partIndex) >= parts.size()) continue;
      const size_t entry = parts[static_cast<size_t>(piece.partIndex)].entry;
      const PartEntry& given = problem.parts[entry];
      const PartEntry& engines = prepared.parts[entry];
      if (piece.holes.size() != given.holes.size()) continue;
      for (size_t h = 0; h < piece.holes.size(); ++h) {
        if (!given.holes[h].nestInside) continue;
        piece.holes[h].shape =
            PlaceLike(given.holes[h].shape, engines.holes[h].shape, piece.holes[h].shape, piece);
        piece.holes[h].nestInside = true;
      }
      placed += check::ExactNetArea(piece.outline, piece.holes);
    }
    const double offered = check::ExactNetArea(sheet.stock.outline, sheet.stock.defects);
    sheet.utilization = offered > 0.0 ? placed / offered : 0.0;
  }
}

check::Clearances JobClearances(double spacing, double margin) {
  check::Clearances gaps;
  gaps.betweenPieces = spacing;
  gaps.toStockEdge = margin;
  gaps.toDefect = margin;
  gaps.pieceInUsableHole = spacing;
  // A defect under a usable hole keeps the margin from the host's material.
  gaps.defectInUsableHole = margin;
  return gaps;
}

}  // namespace varnest::cli
