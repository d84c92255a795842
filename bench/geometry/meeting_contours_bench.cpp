// Which of a stock's boundaries meet: a sweep over the edges' boxes. A
// defect of many edges within one narrow band must cost what meets it, not
// every pair of its own edges.

#include <benchmark/benchmark.h>

#include <vector>

#include "tests/fixtures/shape_corpus.h"
#include "varnest/geometry/contact.h"

namespace varnest {
namespace {

// A sheet of 100 x 100 and a sawtooth defect 0.002 wide and 80 tall, of
// `edges` straight edges, all of whose boxes overlap along x.
void BM_MeetingContoursOfAThinDefect(benchmark::State& state) {
  const int teeth = static_cast<int>(state.range(0)) / 2;
  std::vector<TPoint2D> points;
  for (int i = 0; i <= teeth; ++i) {
    points.push_back({50.001 + (i % 2) * 0.001, 10.0 + 80.0 * i / teeth});
  }
  for (int i = teeth; i >= 0; --i) points.push_back({50.0, 10.0 + 80.0 * i / teeth});
  const TPolygon sheet =
      corpus::Measured(corpus::MakePolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  const TPolygon defect = corpus::Measured(corpus::MakePolygon(points));
  const std::vector<std::vector<TEdgeGeometry>> contours = {EdgesOf(sheet, corpus::kPrecision),
                                                            EdgesOf(defect, corpus::kPrecision)};
  for (auto _ : state) benchmark::DoNotOptimize(MeetingContours(contours, corpus::kPrecision));
}
BENCHMARK(BM_MeetingContoursOfAThinDefect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnest
