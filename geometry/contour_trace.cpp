#include "varnest/geometry/contour_trace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "varnest/geometry/arc_primitives.h"
#include "varnest/geometry/fuzzy.h"
#include "varnest/geometry/intersection.h"

namespace varnest {

namespace {

struct TCrossing {
  bool found = false;
  int32_t edge = 0;
  TPoint2D point;
  double angleOnCurrent = -1.0;
  double angleOnEdge = -1.0;
};

// Which raw edges may cross a given one. The walk asks, at every step, every
// later edge whether it crosses the current one, which made a raw outline of
// 100000 edges take most of a minute. The index answers with the edges whose
// boxes come near the current edge's box: a grid over the outline, each edge
// entered in the cells its box covers. A box holds everything the crossing
// tests accept: the segment's end points, or for an arc its whole circle,
// grown by what the tolerance and rounding let a crossing stray, so the walk
// meets the same crossings in the same order as when it asks every edge.
class TEdgeIndex {
 public:
  TEdgeIndex(const TOffsetPolygon& raw, double tol) {
    const size_t m = raw.FVertices.size();
    if (m < kLeastIndexedEdges) return;
    double magnitude = 0.0;
    FBoxes.resize(m);
    for (size_t i = 0; i < m; ++i) {
      const TPolygonArc& arc = raw.FArcs[i];
      const TPoint2D a = PointOf(raw.FVertices[i]);
      const TPoint2D b = PointOf(raw.FVertices[i + 1 == m ? 0 : i + 1]);
      TBox& box = FBoxes[i];
      if (arc.IsArc != 0) {
        const double r = std::fabs(arc.Radius);
        box = {arc.Center.X - r, arc.Center.Y - r, arc.Center.X + r, arc.Center.Y + r};
        magnitude = std::max({magnitude, std::fabs(arc.Center.X), std::fabs(arc.Center.Y), r});
      } else {
        box = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
      }
      magnitude = std::max({magnitude, std::fabs(a.X), std::fabs(a.Y)});
    }
    // FuzzyCompare's own tolerance when none is given, and room for rounding.
    const double slack =
        4.0 * (tol > 0.0 ? tol : 1e-12 * (magnitude + 1.0)) + 1e-12 * (magnitude + 1.0);
    TBox all{kHuge, kHuge, -kHuge, -kHuge};
    for (TBox& box : FBoxes) {
      box = {box.MinX - slack, box.MinY - slack, box.MaxX + slack, box.MaxY + slack};
      all = {std::min(all.MinX, box.MinX), std::min(all.MinY, box.MinY),
             std::max(all.MaxX, box.MaxX), std::max(all.MaxY, box.MaxY)};
    }
    const double width = all.MaxX - all.MinX;
    const double height = all.MaxY - all.MinY;
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0.0) || !(height > 0.0)) {
      FBoxes.clear();
      return;
    }
    FCellsAcross = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(m))));
    FOrigin = {all.MinX, all.MinY};
    FCellWidth = width / static_cast<double>(FCellsAcross);
    FCellHeight = height / static_cast<double>(FCellsAcross);
    FCells.resize(static_cast<size_t>(FCellsAcross * FCellsAcross));
    for (size_t i = 0; i < m; ++i) {
      const TCellRange cells = CellsOf(FBoxes[i]);
      if (cells.Count() > kMostCellsPerEdge) {
        FEverywhere.push_back(static_cast<int32_t>(i));
        continue;
      }
      for (int64_t y = cells.Y0; y <= cells.Y1; ++y) {
        for (int64_t x = cells.X0; x <= cells.X1; ++x) {
          FCells[static_cast<size_t>(y * FCellsAcross + x)].push_back(static_cast<int32_t>(i));
        }
      }
    }
    FSeen.assign(m, -1);
  }

  bool Usable() const { return !FBoxes.empty(); }

  // The edges whose boxes meet edge b's, each once, in no particular order;
  // false when b's box covers so much of the outline that asking every edge
  // is as quick.
  bool Near(int32_t b, std::vector<int32_t>& out) {
    out.clear();
    const TBox& query = FBoxes[static_cast<size_t>(b)];
    const TCellRange cells = CellsOf(query);
    if (cells.Count() > kMostCellsPerEdge) return false;
    ++FStamp;
    const auto take = [&](int32_t f) {
      if (FSeen[static_cast<size_t>(f)] == FStamp) return;
      FSeen[static_cast<size_t>(f)] = FStamp;
      const TBox& box = FBoxes[static_cast<size_t>(f)];
      if (box.MinX <= query.MaxX && query.MinX <= box.MaxX && box.MinY <= query.MaxY &&
          query.MinY <= box.MaxY) {
        out.push_back(f);
      }
    };
    for (const int32_t f : FEverywhere) take(f);
    for (int64_t y = cells.Y0; y <= cells.Y1; ++y) {
      for (int64_t x = cells.X0; x <= cells.X1; ++x) {
        for (const int32_t f : FCells[static_cast<size_t>(y * FCellsAcross + x)]) take(f);
      }
    }
    return true;
  }

 private:
  struct TBox {
    double MinX, MinY, MaxX, MaxY;
  };
  struct TCellRange {
    int64_t X0, Y0, X1, Y1;
    int64_t Count() const { return (X1 - X0 + 1) * (Y1 - Y0 + 1); }
  };

  // Outlines with fewer edges are walked asking every edge, as before.
  static constexpr size_t kLeastIndexedEdges = 512;
  static constexpr int64_t kMostCellsPerEdge = 64;
  static constexpr double kHuge = std::numeric_limits<double>::infinity();

  int64_t Cell(double offset, double size) const {
    const double k = std::floor(offset / size);
    return static_cast<int64_t>(std::clamp(k, 0.0, static_cast<double>(FCellsAcross - 1)));
  }

  TCellRange CellsOf(const TBox& box) const {
    return {Cell(box.MinX - FOrigin.X, FCellWidth), Cell(box.MinY - FOrigin.Y, FCellHeight),
            Cell(box.MaxX - FOrigin.X, FCellWidth), Cell(box.MaxY - FOrigin.Y, FCellHeight)};
  }

  std::vector<TBox> FBoxes;
  TPoint2D FOrigin;
  double FCellWidth = 1.0;
  double FCellHeight = 1.0;
  int64_t FCellsAcross = 0;
  std::vector<std::vector<int32_t>> FCells;
  std::vector<int32_t> FEverywhere;  // edges whose boxes cover too many cells
  std::vector<int32_t> FSeen;
  int32_t FStamp = 0;
};

void TakeArcOf(TPolygonArc& target, const TPolygonArc& source) {
  target.IsArc = source.IsArc;
  if (source.IsArc != 0) {
    target.Center = source.Center;
    target.Radius = source.Radius;
    target.Clockwise = source.Clockwise;
  }
}

}  // namespace

TTraceStart LowestTraceStart(const TOffsetPolygon& raw, double tol) {
  const int32_t m = raw.NumberOfVertices();
  TTraceStart best;
  if (m == 0) return best;
  auto vertex = [&raw](int32_t i) { return PointOf(raw.FVertices[static_cast<size_t>(i)]); };
  best.Point = vertex(0);
  best.Angle = raw.FArcs[0].StartAngle;
  for (int32_t v = 0; v < m; ++v) {
    const TPolygonArc& arc = raw.FArcs[static_cast<size_t>(v)];
    if (CompareLengths(best.Point.Y, vertex(v).Y, tol) >= 0) {
      best = TTraceStart{v, vertex(v), arc.StartAngle};
    }
    if (arc.IsArc != 0) {
      TPoint2D low;
      double angle = 0.0;
      bool atEndHeight = false;
      ArcLowestPoint(arc, vertex(v), vertex(v + 1 == m ? 0 : v + 1), low, angle, atEndHeight, tol);
      if (!atEndHeight && CompareLengths(best.Point.Y, low.Y, tol) >= 0) {
        best = TTraceStart{v, low, angle};
      }
    }
  }
  return best;
}

TOffsetPolygon TraceOuterContour(const TOffsetPolygon& raw, double tol) {
  if (raw.NumberOfVertices() == 0) return TOffsetPolygon();
  return TraceContourFrom(raw, LowestTraceStart(raw, tol), tol);
}

TOffsetPolygon TraceContourFrom(const TOffsetPolygon& raw, const TTraceStart& from, double tol) {
  const int32_t m = raw.NumberOfVertices();
  if (m == 0 || from.Edge < 0 || from.Edge >= m) return TOffsetPolygon();
  auto next = [m](int32_t i) { return i + 1 == m ? 0 : i + 1; };
  auto vertex = [&raw](int32_t i) { return PointOf(raw.FVertices[static_cast<size_t>(i)]); };
  auto arcOf = [&raw](int32_t i) -> const TPolygonArc& {
    return raw.FArcs[static_cast<size_t>(i)];
  };
  const int32_t start = from.Edge;
  const TPoint2D best = from.Point;
  const double bestAngle = from.Angle;

  // At most m steps, each adding one result vertex, plus the start vertex.
  const size_t capacity = static_cast<size_t>(m) + 1;
  std::vector<TPolygonVertex> vertices(capacity);
  std::vector<TPolygonArc> arcs(capacity);

  vertices[0] = VertexOf(best);
  size_t c = 0;
  TakeArcOf(arcs[0], arcOf(start));
  double a = 0.0;  // the current angle on an arc edge
  if (arcOf(start).IsArc != 0) {
    arcs[0].StartAngle = bestAngle;
    a = bestAngle;
  }
  TPoint2D u = best;
  int32_t b = start;
  TEdgeIndex index(raw, tol);
  std::vector<int32_t> near;

  for (int32_t step = 0; step < m; ++step) {
    const TPolygonArc& current = arcOf(b);
    const bool onArc = current.IsArc != 0;
    const TPoint2D p1 = vertex(b);
    const TPoint2D p2 = vertex(next(b));
    double distanceBound = Distance(p1, p2) + 1.0;
    double angleBound = onArc ? current.SweepAngle + 1.0 : 0.0;
    TCrossing crossing;

    // The edges after b up to and including the start edge; on the first
    // step every edge but the start edge and the one before it.
    const auto visit = [&](int32_t f) {
      const TPolygonArc& other = arcOf(f);
      const TPoint2D q1 = vertex(f);
      const TPoint2D q2 = vertex(next(f));
      TPoint2D x;
      if (!onArc) {
        double angle = -1.0;
        if (!IntersectFromSegment(p1, p2, q1, q2, u, other, x, angle, tol)) return;
        const double distance = Distance(u, x);
        // Later edges win ties.
        if (CompareLengths(distance, 0.0, tol) > 0 &&
            CompareLengths(distance, distanceBound, tol) <= 0) {
          crossing = TCrossing{true, f, x, -1.0, angle};
          distanceBound = distance;
        }
      } else {
        double onCurrent = -1.0;
        double onOther = -1.0;
        if (!IntersectFromArc(q1, q2, current, a, other, x, onCurrent, onOther, tol)) return;
        const double travelled = AngleTravelled(a, onCurrent, IsClockwiseArc(current), tol);
        // A crossing at the very point where the walk entered the arc has
        // travelled 360 and does not count.
        if (CompareDegrees(travelled, 0.0, tol) > 0 && CompareDegrees(travelled, 360.0, tol) < 0 &&
            CompareDegrees(travelled, angleBound, tol) <= 0) {
          crossing = TCrossing{true, f, x, onCurrent, onOther};
          angleBound = travelled;
        }
      }
    };
    if (index.Usable() && index.Near(b, near)) {
      // The same edges in the same order, less those that cannot cross b:
      // counted from the edge after b, up to the last one the walk below
      // asks (never the edge before b, nor any past the start edge).
      const auto after = [&](int32_t f) { return f > b ? f - b - 1 : f + m - b - 1; };
      const int32_t stop = after(next(start));
      const int32_t last = stop >= 1 ? std::min(m - 3, stop - 1) : m - 3;
      std::erase_if(near, [&](int32_t f) { return f == b || after(f) > last; });
      std::sort(near.begin(), near.end(),
                [&](int32_t f, int32_t g) { return after(f) < after(g); });
      for (const int32_t f : near) visit(f);
    } else {
      bool first = true;
      for (int32_t f = next(b); next(f) != b; f = next(f)) {
        if (!first && f == next(start)) break;
        first = false;
        visit(f);
      }
    }

    if (crossing.found) {
      if (arcs[c].IsArc != 0) {
        arcs[c].EndAngle = crossing.angleOnCurrent;
        arcs[c].SweepAngle = angleBound;
      }
      vertices[c + 1] = VertexOf(crossing.point);
      ++c;
      const TPolygonArc& entered = arcOf(crossing.edge);
      TakeArcOf(arcs[c], entered);
      if (entered.IsArc != 0) arcs[c].StartAngle = crossing.angleOnEdge;
      u = crossing.point;
      a = crossing.angleOnEdge;
      b = crossing.edge;
    } else {
      if (arcs[c].IsArc != 0) {
        arcs[c].EndAngle = current.EndAngle;
        ComputeSweep(arcs[c], tol);
      }
      b = next(b);
      ++c;
      vertices[c] = raw.FVertices[static_cast<size_t>(b)];
      const TPolygonArc& entered = arcOf(b);
      TakeArcOf(arcs[c], entered);
      if (entered.IsArc != 0) arcs[c].StartAngle = entered.StartAngle;
      u = vertex(b);
      if (entered.IsArc != 0) a = entered.StartAngle;
    }
    if (b == start) break;
  }

  // Back on the start edge: the last result edge lies on the same raw edge
  // as result edge 0 and is merged into it, so that edge 0 starts where the
  // walk re-entered the start edge. A walk that began at the start vertex of
  // a straight edge re-enters it there, and nothing changes; one that began
  // inside an edge leaves no vertex at its starting point.
  if (c > 0 && b == start) {
    vertices[0] = VertexOf(u);
    if (arcs[c].IsArc != 0) {
      arcs[0].StartAngle = a;
      ComputeSweep(arcs[0], tol);
    }
    --c;
  }

  TOffsetPolygon result;
  vertices.resize(c + 1);
  arcs.resize(c + 1);
  result.FVertices = std::move(vertices);
  result.FArcs = std::move(arcs);
  return result;
}

}  // namespace varnest
