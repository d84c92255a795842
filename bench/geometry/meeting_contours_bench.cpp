// Which of a stock's boundaries meet, and whether one crosses itself: sweeps
// over the edges' boxes. A boundary of many edges within one narrow band
// must cost what meets it, not every pair of its own edges.

#include <benchmark/benchmark.h>

#include <vector>

#include "tests/fixtures/shape_corpus.h"
#include "varnest/geometry/contact.h"

namespace varnest {
namespace {

// A sawtooth 0.002 wide and 80 tall, of `edges` straight edges, all of
// whose boxes overlap along x.
TPolygon ThinSawtooth(int edges) {
  const int teeth = edges / 2;
  std::vector<TPoint2D> points;
  for (int i = 0; i <= teeth; ++i) {
    points.push_back({50.001 + (i % 2) * 0.001, 10.0 + 80.0 * i / teeth});
  }
  for (int i = teeth; i >= 0; --i) points.push_back({50.0, 10.0 + 80.0 * i / teeth});
  return corpus::Measured(corpus::MakePolygon(points));
}

// A sheet of 100 x 100 with the sawtooth as its defect.
void BM_MeetingContoursOfAThinDefect(benchmark::State& state) {
  const TPolygon sheet =
      corpus::Measured(corpus::MakePolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  const std::vector<std::vector<TEdgeGeometry>> contours = {
      EdgesOf(sheet, corpus::kPrecision),
      EdgesOf(ThinSawtooth(static_cast<int>(state.range(0))), corpus::kPrecision)};
  for (auto _ : state) benchmark::DoNotOptimize(MeetingContours(contours, corpus::kPrecision));
}
BENCHMARK(BM_MeetingContoursOfAThinDefect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Whether the sawtooth crosses itself (it does not).
void BM_CrossesItselfOfAThinOutline(benchmark::State& state) {
  const std::vector<TEdgeGeometry> edges =
      EdgesOf(ThinSawtooth(static_cast<int>(state.range(0))), corpus::kPrecision);
  for (auto _ : state) benchmark::DoNotOptimize(CrossesItself(edges, corpus::kPrecision));
}
BENCHMARK(BM_CrossesItselfOfAThinOutline)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnest
