#include "cli/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <utility>

#include <boost/geometry/algorithms/point_on_surface.hpp>

#include "check/flatten.h"

namespace varnest::cli::drawing {

namespace {

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Edge Reversed(const Edge& edge) {
  Edge reversed = edge;
  std::swap(reversed.start, reversed.end);
  reversed.bulge = -edge.bulge;
  return reversed;
}

// The ends of the unused edges, found by a square grid of the tolerance, so
// that chaining a drawing of many thousand pieces does not compare every end
// with every other.
class EndIndex {
 public:
  EndIndex(const std::vector<Edge>& edges, double tolerance)
      : FEdges(edges), FCell(tolerance > 0.0 ? tolerance : 1.0), FTolerance(tolerance) {
    for (size_t i = 0; i < edges.size(); ++i) {
      FCells.emplace(KeyOf(edges[i].start), i);
      FCells.emplace(KeyOf(edges[i].end), i);
    }
  }

  // The unused edge with an end nearest to p, within the tolerance, turned
  // so that it starts there.
  std::optional<std::pair<size_t, Edge>> TakeFrom(Point p, const std::vector<bool>& used) const {
    std::optional<std::pair<size_t, Edge>> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto [cx, cy] = KeyOf(p);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto [first, last] = FCells.equal_range({cx + dx, cy + dy});
        for (auto it = first; it != last; ++it) {
          const size_t i = it->second;
          if (used[i]) continue;
          const Edge& edge = FEdges[i];
          for (const bool forward : {true, false}) {
            const double d = Distance(p, forward ? edge.start : edge.end);
            if (d <= FTolerance && d < bestDistance) {
              bestDistance = d;
              best.emplace(i, forward ? edge : Reversed(edge));
            }
          }
        }
      }
    }
    return best;
  }

 private:
  using Key = std::pair<int64_t, int64_t>;
  Key KeyOf(Point p) const {
    const auto cell = [&](double v) {
      const double k = std::floor(v / FCell);
      return std::isfinite(k) ? static_cast<int64_t>(std::clamp(k, -4e18, 4e18)) : int64_t{0};
    };
    return {cell(p.x), cell(p.y)};
  }

  const std::vector<Edge>& FEdges;
  double FCell;
  double FTolerance;
  std::multimap<Key, size_t> FCells;
};

struct Chain {
  std::vector<Edge> edges;
  bool closed = false;
};

// Follows the edges from `first` on at both ends until the chain closes or
// no edge continues it.
Chain Follow(size_t first, const std::vector<Edge>& edges, const EndIndex& index,
             std::vector<bool>& used, double tolerance) {
  Chain chain;
  used[first] = true;
  chain.edges.push_back(edges[first]);
  const auto closes = [&] {
    return chain.edges.size() > 1 &&
           Distance(chain.edges.back().end, chain.edges.front().start) <= tolerance;
  };
  while (!closes()) {
    const auto next = index.TakeFrom(chain.edges.back().end, used);
    if (!next) break;
    used[next->first] = true;
    chain.edges.push_back(next->second);
  }
  if (closes()) {
    chain.closed = true;
    return chain;
  }
  std::vector<Edge> before;
  while (true) {
    const Point start = before.empty() ? chain.edges.front().start : before.back().end;
    const auto previous = index.TakeFrom(start, used);
    if (!previous) break;
    used[previous->first] = true;
    before.push_back(previous->second);  // runs away from the chain's start
  }
  std::vector<Edge> all;
  for (auto it = before.rbegin(); it != before.rend(); ++it) all.push_back(Reversed(*it));
  all.insert(all.end(), chain.edges.begin(), chain.edges.end());
  chain.edges = std::move(all);
  return chain;
}

// "layer CUT, handles 2A, 2B": where a contour's pieces came from.
std::string PlaceOf(const std::vector<const Source*>& sources) {
  std::set<std::string> layers;
  std::vector<std::string> handles;
  for (const Source* source : sources) {
    layers.insert(source->layer);
    if (!source->handle.empty() &&
        std::find(handles.begin(), handles.end(), source->handle) == handles.end()) {
      handles.push_back(source->handle);
    }
  }
  std::string text = layers.size() == 1 ? "layer " : "layers ";
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    text += (it == layers.begin() ? "" : ", ") + (it->empty() ? std::string("(none)") : *it);
  }
  constexpr size_t kMostHandles = 8;
  if (!handles.empty()) text += handles.size() == 1 ? ", handle " : ", handles ";
  for (size_t i = 0; i < handles.size() && i < kMostHandles; ++i) {
    text += (i == 0 ? "" : ", ") + handles[i];
  }
  if (handles.size() > kMostHandles)
    text += " and " + std::to_string(handles.size() - kMostHandles) + " more";
  return text;
}

std::string PlaceOf(const std::vector<Edge>& edges) {
  std::vector<const Source*> sources;
  for (const Edge& edge : edges) sources.push_back(&edge.source);
  return PlaceOf(sources);
}

// The vertex of a contour where the edge starts: an arc's centre lies to the
// left of the chord for a counter-clockwise arc, at (1 - b^2) / (2 b) half
// chords from its middle.
check::Vertex VertexOf(const Edge& edge) {
  check::Vertex vertex;
  vertex.x = edge.start.x;
  vertex.y = edge.start.y;
  if (edge.bulge != 0.0) {
    const double dx = edge.end.x - edge.start.x;
    const double dy = edge.end.y - edge.start.y;
    const double along = (1.0 - edge.bulge * edge.bulge) / (2.0 * edge.bulge) / 2.0;
    vertex.isArc = true;
    vertex.centerX = 0.5 * (edge.start.x + edge.end.x) - along * dy;
    vertex.centerY = 0.5 * (edge.start.y + edge.end.y) + along * dx;
    vertex.clockwise = edge.bulge < 0.0;
  }
  return vertex;
}

struct Contour {
  check::Shape shape;
  Source source;
  double area = 0.0;  // absolute
  check::Polygon flat;
};

check::Shape ShapeOf(const std::vector<Edge>& edges) {
  std::vector<check::Vertex> vertices;
  vertices.reserve(edges.size());
  for (const Edge& edge : edges) vertices.push_back(VertexOf(edge));
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i].id = static_cast<int32_t>(i);
  return check::Shape::Polygon(std::move(vertices));
}

// A closed chain made exactly closed: each edge starts where the one before
// it ends, and counter-clockwise.
std::vector<Edge> Closed(std::vector<Edge> edges) {
  for (size_t i = 0; i < edges.size(); ++i) {
    edges[i].start = edges[i == 0 ? edges.size() - 1 : i - 1].end;
  }
  if (check::ExactArea(ShapeOf(edges)) < 0.0) {
    std::reverse(edges.begin(), edges.end());
    for (Edge& edge : edges) edge = Reversed(edge);
  }
  return edges;
}

// The chord tolerance of the containment test: far below any drawing's
// detail, relative to the contour's size.
double FlatteningTolerance(const check::Shape& shape) {
  const check::Extent extent = check::ExactExtent(shape);
  const double size = std::max(extent.Width(), extent.Height());
  return std::isfinite(size) && size > 0.0 ? size * 1e-4 : 1.0;
}

}  // namespace

AssemblyResult Assemble(const Drawing& drawing, double tolerance) {
  AssemblyResult result;
  std::vector<Edge> edges;
  for (const Edge& edge : drawing.edges) {
    // A segment shorter than the tolerance joins its neighbours by itself.
    if (Distance(edge.start, edge.end) > tolerance) edges.push_back(edge);
  }

  std::vector<Contour> contours;
  const auto add = [&](check::Shape shape, const Source& source, const std::string& place) {
    const check::FlatShape flat =
        check::FlattenShape(shape, check::Bias::kShrink, FlatteningTolerance(shape));
    if (flat.status == check::FlattenStatus::kSelfCrossing) {
      result.warnings.push_back(place + ": the contour crosses itself; it was left out");
      return;
    }
    if (flat.status != check::FlattenStatus::kOk) {
      result.warnings.push_back(place + ": the contour encloses no area; it was left out");
      return;
    }
    const double area = std::fabs(check::ExactArea(shape));
    contours.push_back({std::move(shape), source, area, flat.polygon});
  };

  const EndIndex index(edges, tolerance);
  std::vector<bool> used(edges.size(), false);
  for (size_t i = 0; i < edges.size(); ++i) {
    if (used[i]) continue;
    Chain chain = Follow(i, edges, index, used, tolerance);
    if (!chain.closed) {
      result.warnings.push_back(
          PlaceOf(chain.edges) + ": an open chain of " + std::to_string(chain.edges.size()) +
          (chain.edges.size() == 1 ? " piece" : " pieces") + " closes no contour; it was left out");
      continue;
    }
    const std::vector<Edge> closed = Closed(std::move(chain.edges));
    add(ShapeOf(closed), closed.front().source, PlaceOf(closed));
  }
  for (const Circle& circle : drawing.circles) {
    add(check::Shape::Circle(circle.center.x, circle.center.y, circle.radius), circle.source,
        PlaceOf({&circle.source}));
  }

  // Each contour's parent is the smallest larger contour around a point of
  // its inside; contours at an even depth are outlines, the others holes.
  std::vector<size_t> order(contours.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return contours[a].area > contours[b].area; });
  std::vector<std::optional<size_t>> parent(contours.size());
  std::vector<size_t> depth(contours.size(), 0);
  for (size_t k = 0; k < order.size(); ++k) {
    const Contour& inner = contours[order[k]];
    check::Point inside;
    boost::geometry::point_on_surface(inner.flat, inside);
    for (size_t j = k; j-- > 0;) {
      const Contour& outer = contours[order[j]];
      if (outer.area > inner.area && boost::geometry::within(inside, outer.flat)) {
        parent[order[k]] = order[j];
        depth[order[k]] = depth[order[j]] + 1;
        break;
      }
    }
  }
  std::vector<std::optional<size_t>> regionOf(contours.size());
  for (const size_t c : order) {
    if (depth[c] % 2 == 0) {
      regionOf[c] = result.regions.size();
      result.regions.push_back({contours[c].shape, {}, contours[c].source});
    } else {
      result.regions[*regionOf[*parent[c]]].holes.push_back(contours[c].shape);
    }
  }
  return result;
}

}  // namespace varnest::cli::drawing
