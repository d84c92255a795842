// The outward offset of part outlines: one GrowOutline per polygon part per
// run (the other rotations copy and turn its result).

#include <benchmark/benchmark.h>

#include "tests/fixtures/shape_corpus.h"
#include "varnest/geometry/offset.h"

namespace varnest {
namespace {

constexpr double kCutter = 1.0;

void GrowOnce(benchmark::State& state, const TPolygon& outline) {
  for (auto _ : state) {
    TPolygon polygon = outline;
    GrowOutline(polygon, kCutter, corpus::kPrecision);
    benchmark::DoNotOptimize(polygon.FVertices.data());
  }
  state.counters["vertices"] = static_cast<double>(outline.NumberOfVertices());
}

void BM_GrowOutline_DemoA(benchmark::State& state) { GrowOnce(state, corpus::DemoA()); }
void BM_GrowOutline_DemoB(benchmark::State& state) { GrowOnce(state, corpus::DemoB()); }
void BM_GrowOutline_DemoC(benchmark::State& state) { GrowOnce(state, corpus::DemoC()); }
void BM_GrowOutline_ArcRich200(benchmark::State& state) {
  GrowOnce(state, corpus::ArcRichOutline(200));
}

BENCHMARK(BM_GrowOutline_DemoA);
BENCHMARK(BM_GrowOutline_DemoB);
BENCHMARK(BM_GrowOutline_DemoC);
BENCHMARK(BM_GrowOutline_ArcRich200);

// Outlines of many vertices, as a flattened spline gives them: the walk along
// the raw offset asks only the edges near the one it follows.
void BM_GrowOutline_ArcRich(benchmark::State& state) {
  GrowOnce(state, corpus::ArcRichOutline(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GrowOutline_ArcRich)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnest
