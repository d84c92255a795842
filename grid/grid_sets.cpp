/*
 * Builds the run's stock and part grids into a TGridSets, and estimates their memory before
 * anything is built. BuildStockGrids resets every stock's FGridIndex and walks the stock order. It
 * rasterises one grid per usable stock that differs from the usable stock before it, and points
 * equal followers at that grid. BuildPartGrids first counts slots over the distinct parts of the
 * order. It then rasterises each rotation in the turned frame, copies it into the search frame,
 * and derives the mirror slot from that copy; equal followers copy their predecessor's orientation
 * list. EstimateGridBytes uses the same grouping, so its strip count follows what the builders
 * would allocate.
 */
#include "varnest/grid/grid_sets.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "varnest/grid/rasterise.h"
#include "varnest/model/equality.h"
#include "varnest/model/stock_preparation.h"

namespace varnest {

namespace {

// Flipping both axes is the 180° rotation; neither flip is a plain copy.
void AssignFlipped(TGrid& target, const TGrid& source, bool flipX, bool flipY) {
  if (flipX && flipY) {
    target.AssignRotate180(source);
  } else if (flipX) {
    target.AssignMirrorX(source);
  } else if (flipY) {
    target.AssignMirrorY(source);
  } else {
    target.Assign(source);
  }
}

}  // namespace

void AssignInSearchFrame(TGrid& target, const TGrid& source, const TSearchFrame& frame) {
  AssignFlipped(target, source, frame.FlipsX(), frame.FlipsY());
}

void AssignMirrorImage(TGrid& target, const TGrid& source, const TSearchFrame& frame) {
  AssignFlipped(target, source, frame.MirrorFlipsX(), frame.MirrorFlipsY());
}

namespace {

// Holes that have no shape (never defined, or swallowed by the cutter) take
// no part in rasterising.
std::vector<TTrueHole> ShapedHoles(const std::vector<TTrueHole>& holes) {
  std::vector<TTrueHole> shaped;
  for (const TTrueHole& hole : holes) {
    if (!hole.FShape.IsEmpty()) shaped.push_back(hole);
  }
  return shaped;
}

template <typename Shape>
void Rasterise(TGrid& grid, const Shape& shape, const std::vector<TTrueHole>& holes, TGridMode mode,
               const TRunSettings& settings) {
  // The filtered holes live in a temporary vector that lasts for the whole BuildFromShape call.
  BuildFromShape(grid, shape, ShapedHoles(holes), mode, settings);
}

// A usable stock has its prepared outline or circle.
void RasteriseStock(TGrid& grid, const stock2d_any& stock, const TRunSettings& settings) {
  if (stock.IsPolygon()) {
    Rasterise(grid, *stock.FOffsetOutline, stock.FShiftedHoles, TGridMode::kStock, settings);
  } else {
    Rasterise(grid, *stock.FOffsetCircle, stock.FShiftedHoles, TGridMode::kStock, settings);
  }
}

}  // namespace

namespace {

// The usable stocks in the order, each with the usable stock before it when
// the two are equal and share a grid (else none). Unusable stocks get no
// grid.
template <typename Stocks>
auto UsableStocks(Stocks& stocks, const std::vector<int32_t>& order, double precision) {
  using Stock = std::remove_reference_t<decltype(stocks[0])>;
  std::vector<std::pair<Stock*, Stock*>> usable;
  Stock* previous = nullptr;
  for (const int32_t index : order) {
    Stock& stock = stocks[static_cast<size_t>(index)];
    if (!IsUsableStock(stock)) continue;
    // Only the last usable stock is compared, and unusable stocks don't break the chain. For order
    // A, X (unusable), A', B, A'', A' shares A's grid, but A'' gets its own grid because B came
    // between.
    const bool shares = previous != nullptr && SameStock(stock, *previous, precision);
    usable.emplace_back(&stock, shares ? previous : nullptr);
    previous = &stock;
  }
  return usable;
}

}  // namespace

void BuildStockGrids(TGridSets& sets, stock2d_array_any& stocks,
                     const std::vector<int32_t>& stockOrder, const TRunSettings& settings) {
  // Stocks that are unusable or absent from the order are never visited below, so they keep -1.
  for (stock2d_any& stock : stocks) stock.FGridIndex = -1;
  const auto usable = UsableStocks(stocks, stockOrder, settings.Precision);
  int32_t groups = 0;
  for (const auto& [stock, shared] : usable) {
    if (shared == nullptr) ++groups;
  }
  // One slot per stock with no sharer. For example, usable stocks A, A', B give 2 grids, indexed 0
  // and 1.
  sets.FStockGrids.assign(static_cast<size_t>(groups), TGrid());
  sets.FNumberOfStockGrids = groups;
  sets.FNumberOfDistinctStocks = groups;

  int32_t next = 0;
  for (const auto& [stock, shared] : usable) {
    if (shared != nullptr) {
      // The shared stock came earlier in this same loop, so its FGridIndex is already set.
      stock->FGridIndex = shared->FGridIndex;
      continue;
    }
    RasteriseStock(sets.FStockGrids[static_cast<size_t>(next)], *stock, settings);
    stock->FGridIndex = next++;
  }
}

void BuildPartGrids(TGridSets& sets, part2d_array_any& parts, const std::vector<int32_t>& partOrder,
                    const std::vector<uint8_t>& equalNeighbours, const TRunSettings& settings) {
  const TSearchFrame frame = settings.Frame();
  auto sameAsPrevious = [&](size_t i) { return equalNeighbours[i] != 0; };
  auto gridsOf = [](const part2d_any& part) {
    // With MirrorCount 1, four rotations take 8 slots, the mirror directly after its rotation.
    return part.FNumberOfRotations * (1 + part.MirrorCount());
  };

  int32_t groups = 0;
  int32_t grids = 0;
  for (size_t i = 0; i < partOrder.size(); ++i) {
    if (sameAsPrevious(i)) continue;
    ++groups;
    grids += gridsOf(parts[static_cast<size_t>(partOrder[i])]);
  }
  sets.FNumberOfDistinctParts = groups;
  sets.FNumberOfPartGrids = grids;
  const bool separateFitting = settings.SeparateFitting();
  sets.FOffsetPartGrids.assign(static_cast<size_t>(grids), TGrid());
  if (separateFitting) {
    sets.FPartGrids.assign(static_cast<size_t>(grids), TGrid());
  } else {
    // Without separate fitting, FPartGrids stays empty, and the span pass at the end then has
    // nothing to do for it.
    FreeGridArray(sets.FPartGrids);
  }

  // Reused for every rotation; each Rasterise call releases and rebuilds it.
  TGrid working;
  int32_t g = 0;
  for (size_t i = 0; i < partOrder.size(); ++i) {
    part2d_any& part = parts[static_cast<size_t>(partOrder[i])];
    if (sameAsPrevious(i)) {
      const part2d_any& previous = parts[static_cast<size_t>(partOrder[i - 1])];
      // The follower reuses the predecessor's grid indices. This works because the predecessor was
      // handled earlier in this loop.
      part.FNumberOfOrientations = previous.FNumberOfOrientations;
      part.FOrientations = previous.FOrientations;
      continue;
    }
    part.FNumberOfOrientations = 0;
    part.FOrientations.clear();
    const bool circle = !part.IsPolygon();
    for (int32_t j = 0; j < part.FNumberOfRotations; ++j) {
      const size_t k = static_cast<size_t>(j);
      // Advancing g exactly as a built part would keeps every later part's indices equal to the
      // slots counted in the first pass.
      if (part.FFitsNoStock) {
        // Its grids stay empty, so no placement can choose it; its
        // orientations are kept so that every chromosome reads as before.
        part.FOrientations.push_back(TPartOrientation{j, g, 0});
        if (part.MirrorCount() != 0) part.FOrientations.push_back(TPartOrientation{j, g + 1, 1});
        g += 1 + part.MirrorCount();
        continue;
      }
      // The plain grid is copied out of working before the offset grid overwrites it.
      if (separateFitting) {
        if (circle) {
          Rasterise(working, *part.FShiftedCircle, part.FRotatedHoles[k], TGridMode::kPart,
                    settings);
        } else {
          Rasterise(working, part.FRotatedOutlines[k], part.FRotatedHoles[k], TGridMode::kPart,
                    settings);
        }
        AssignInSearchFrame(sets.FPartGrids[static_cast<size_t>(g)], working, frame);
      }
      if (circle) {
        Rasterise(working, *part.FOffsetCircle, part.FShiftedHoles[k], TGridMode::kPart, settings);
      } else {
        Rasterise(working, part.FOffsetOutlines[k], part.FShiftedHoles[k], TGridMode::kPart,
                  settings);
      }
      // Shapes are rasterised in the turned frame; this copy puts the grid in the frame the search
      // reads.
      AssignInSearchFrame(sets.FOffsetPartGrids[static_cast<size_t>(g)], working, frame);
      part.FOrientations.push_back(TPartOrientation{j, g, 0});
      if (part.MirrorCount() != 0) {
        const size_t slot = static_cast<size_t>(g);
        if (separateFitting) {
          // The mirror is taken from slot g, which is already in the search frame, so mirror slots
          // are never rasterised themselves.
          AssignMirrorImage(sets.FPartGrids[slot + 1], sets.FPartGrids[slot], frame);
        }
        AssignMirrorImage(sets.FOffsetPartGrids[slot + 1], sets.FOffsetPartGrids[slot], frame);
        part.FOrientations.push_back(TPartOrientation{j, g + 1, 1});
        g += 2;
      } else {
        g += 1;
      }
    }
    // Also set for parts that fit no stock, whose entries point at empty grids.
    part.FNumberOfOrientations = static_cast<int32_t>(part.FOrientations.size());
  }
  // Spans are computed once, after all copies and mirrors exist, including the empty grids.
  for (TGrid& grid : sets.FPartGrids) grid.ComputeSpans();
  for (TGrid& grid : sets.FOffsetPartGrids) grid.ComputeSpans();
}

double EstimateGridBytes(const part2d_array_any& parts, const std::vector<int32_t>& partOrder,
                         const std::vector<uint8_t>& equalNeighbours,
                         const stock2d_array_any& stocks, const std::vector<int32_t>& stockOrder,
                         const TRunSettings& settings) {
  double strips = 0.0;
  double largest = 0.0;
  const auto add = [&](double height, double copies) {
    // A grid holds one more line than strips, as in BuildGrid. With height 10 and resolution 1,
    // that is 10 strips and 11 lines. largest tracks the biggest single grid.
    const double n = NumberOfStrips(height, settings.Resolution, settings.Precision) + 1.0;
    strips += n * copies;
    largest = std::max(largest, n);
  };
  for (const auto& [stock, shared] : UsableStocks(stocks, stockOrder, settings.Precision)) {
    if (shared != nullptr) continue;
    // A circle's height is its FMaxY, as BuildGrid uses.
    add(stock->IsPolygon() ? stock->FOffsetOutline->FHeight : stock->FOffsetCircle->FMaxY, 1.0);
  }
  // Separate fitting doubles each part's grids: a plain one beside each offset one.
  const double fitting = settings.SeparateFitting() ? 2.0 : 1.0;
  for (size_t i = 0; i < partOrder.size(); ++i) {
    if (equalNeighbours[i] != 0) continue;
    const part2d_any& part = parts[static_cast<size_t>(partOrder[i])];
    // Its slots are left as default TGrid and never rasterised, so they add no strips.
    if (part.FFitsNoStock) continue;
    const double images = 1.0 + part.MirrorCount();
    if (part.IsPolygon()) {
      for (const TOffsetPolygon& grown : part.FOffsetOutlines) add(grown.FHeight, images * fitting);
    } else if (part.FOffsetCircle && part.FNumberOfRotations > 0) {
      // Every rotation of a circle has the same height, so that height is counted once, times all
      // its grids.
      add(part.FOffsetCircle->FMaxY, part.FNumberOfRotations * images * fitting);
    }
  }
  // Building a grid takes a second set of lines, and the search a working
  // copy of the stock.
  return (strips + 2.0 * largest) * kGridBytesPerStrip;
}

}  // namespace varnest
