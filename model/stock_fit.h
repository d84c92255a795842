#pragma once
// Parts that can never be placed. A part whose box, in every kept rotation,
// is wider or taller than the usable box of every stock fits nowhere; it must
// not set the run's scale, because one unplaceable giant would coarsen the
// grids of every piece that is placed (a part 10,000 across beside a sheet of
// 66 left one scaled unit at 1e-4, and neighbours overlapping by half of it),
// and it needs no grids.

#include "varnest/model/part.h"
#include "varnest/model/stock.h"

namespace varnest {

// After part and stock preparation: sets FFitsNoStock on every part. The
// part's plain box is compared (the grids it is placed with are at least that
// large) with the box of each usable stock (the stock's grid lies inside it);
// a side may exceed the stock's by a millionth of the largest stock side plus
// the precision and still count as fitting, so no part whose fit is settled by
// the grids' rounding is marked. A part with a side that is not a number is
// never marked, and without a usable stock no part is.
void MarkPartsThatFitNoStock(part2d_array_any& parts, const stock2d_array_any& stocks,
                             double precision);

}  // namespace varnest
