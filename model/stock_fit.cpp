#include "varnest/model/stock_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "varnest/model/part_preparation.h"
#include "varnest/model/stock_preparation.h"

namespace varnest {

namespace {

// The usable stock boxes as a staircase: sorted by width, each carrying the
// greatest height of itself and every wider box, so whether some stock holds
// a box takes a binary search rather than a pass over every stock.
class TStockBoxes {
 public:
  explicit TStockBoxes(const stock2d_array_any& stocks) {
    for (const stock2d_any& stock : stocks) {
      if (!IsUsableStock(stock)) continue;
      const TBox& box = stock.IsPolygon() ? static_cast<const TBox&>(*stock.FOffsetOutline)
                                          : static_cast<const TBox&>(*stock.FOffsetCircle);
      FBoxes.push_back({box.FWidth, box.FHeight});
      FLargestSide = std::max({FLargestSide, box.FWidth, box.FHeight});
    }
    std::sort(FBoxes.begin(), FBoxes.end(),
              [](const TSize& a, const TSize& b) { return a.Width < b.Width; });
    for (size_t i = FBoxes.size(); i-- > 1;) {
      FBoxes[i - 1].Height = std::max(FBoxes[i - 1].Height, FBoxes[i].Height);
    }
  }

  bool Empty() const { return FBoxes.empty(); }
  double LargestSide() const { return FLargestSide; }

  // Whether some stock is at least width x height, each side within the
  // tolerance. A side that is not a number fits.
  bool AnyHolds(double width, double height, double tolerance) const {
    if (std::isnan(width) || std::isnan(height)) return true;
    const auto first = std::lower_bound(FBoxes.begin(), FBoxes.end(), width - tolerance,
                                        [](const TSize& box, double w) { return box.Width < w; });
    return first != FBoxes.end() && first->Height >= height - tolerance;
  }

 private:
  struct TSize {
    double Width;
    double Height;
  };
  std::vector<TSize> FBoxes;
  double FLargestSide = 0.0;
};

bool FitsSomeStock(const part2d_any& part, const TStockBoxes& stocks, double tolerance) {
  if (!IsNestable(part)) return true;
  if (!part.IsPolygon()) {
    const TCircle* circle = part.FShiftedCircle ? &*part.FShiftedCircle
                            : part.FCircle      ? &*part.FCircle
                                                : nullptr;
    if (circle == nullptr) return true;
    const double diameter = 2.0 * circle->FRadius;
    return stocks.AnyHolds(diameter, diameter, tolerance);
  }
  const size_t rotations =
      std::min(static_cast<size_t>(part.FNumberOfRotations), part.FRotatedOutlines.size());
  for (size_t k = 0; k < rotations; ++k) {
    const TPolygon& outline = part.FRotatedOutlines[k];
    if (stocks.AnyHolds(outline.FWidth, outline.FHeight, tolerance)) return true;
  }
  return false;
}

}  // namespace

void MarkPartsThatFitNoStock(part2d_array_any& parts, const stock2d_array_any& stocks,
                             double precision) {
  const TStockBoxes boxes(stocks);
  const double tolerance = 1e-6 * boxes.LargestSide() + precision;
  for (part2d_any& part : parts) {
    part.FFitsNoStock = !boxes.Empty() && !FitsSomeStock(part, boxes, tolerance);
  }
}

}  // namespace varnest
