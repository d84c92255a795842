// The area a stock's defects leave free when they cross its outline or each
// other: integrated band by band between the heights where boundaries start,
// end or cross. A defect of many edges makes many bands; each must cost what
// crosses it, not every edge of the stock.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tests/fixtures/shape_corpus.h"
#include "varnest/geometry/contact.h"

namespace varnest {
namespace {

// A sheet of 100 x 100 and a round defect of `edges` straight edges about its
// corner, crossing two sides.
void BM_FreeAreaOfAManyEdgedDefect(benchmark::State& state) {
  const int edges = static_cast<int>(state.range(0));
  std::vector<TPoint2D> points;
  for (int i = 0; i < edges; ++i) {
    const double a = 2.0 * kPi * i / edges;
    points.push_back({30.0 * std::cos(a), 30.0 * std::sin(a)});
  }
  const TPolygon sheet =
      corpus::Measured(corpus::MakePolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  const TPolygon defect = corpus::Measured(corpus::MakePolygon(points));
  const std::vector<TEdgeGeometry> outline = EdgesOf(sheet, corpus::kPrecision);
  const std::vector<std::vector<TEdgeGeometry>> holes = {EdgesOf(defect, corpus::kPrecision)};
  for (auto _ : state) benchmark::DoNotOptimize(FreeArea(outline, holes));
}
BENCHMARK(BM_FreeAreaOfAManyEdgedDefect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnest
