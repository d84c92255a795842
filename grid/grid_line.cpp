#include "varnest/grid/grid_line.h"

#include <algorithm>
#include <array>

namespace varnest {

void TGridLine::InsertAt(int32_t p, const TGridInterval& interval, int32_t dx) {
  const TGridInterval shifted{interval.FStart + dx, interval.FEnd + dx};
  if (p < 0 || p >= Count()) {
    FIntervals.push_back(shifted);
  } else {
    FIntervals.insert(FIntervals.begin() + p, shifted);
  }
}

void TGridLine::DeleteAt(int32_t p) {
  if (p < 0 || p >= Count()) return;
  FIntervals.erase(FIntervals.begin() + p);
}

void TGridLine::Normalize() {
  if (FIntervals.size() < 2) return;
  size_t kept = 0;
  for (size_t next = 1; next < FIntervals.size(); ++next) {
    TGridInterval& last = FIntervals[kept];
    const TGridInterval& candidate = FIntervals[next];
    if (candidate.FStart > last.FEnd) {
      FIntervals[++kept] = candidate;
    } else {
      last.FEnd = std::max(last.FEnd, candidate.FEnd);
    }
  }
  FIntervals.resize(kept + 1);
}

void TGridLine::MergeShifted(const TGridLine& source, int32_t dx) {
  const size_t m = source.FIntervals.size();
  if (m == 0) {
    Normalize();
    return;
  }
  // Merge from the back into the grown array: no scratch buffer is needed,
  // and the strip's capacity is reused from one layout to the next.
  size_t a = FIntervals.size();
  size_t b = m;
  FIntervals.resize(a + m);
  size_t out = a + m;
  while (b > 0) {
    const TGridInterval& s = source.FIntervals[b - 1];
    const int32_t start = s.FStart + dx;
    // Strictly greater: on equal starts the target's interval comes first,
    // so it must be written later when filling from the back.
    if (a > 0 && FIntervals[a - 1].FStart > start) {
      FIntervals[--out] = FIntervals[--a];
    } else {
      FIntervals[--out] = TGridInterval{start, s.FEnd + dx};
      --b;
    }
  }
  Normalize();
}

void TGridLine::MergeShiftedIntoNormalised(const TGridLine& source, int32_t dx) {
  const std::vector<TGridInterval>& add = source.FIntervals;
  if (add.empty()) return;
  const int32_t low = add.front().FStart + dx;
  const int32_t high = add.back().FEnd + dx;
  // [first, last): the intervals of the strip that the source overlaps or
  // touches; everything before and after stays as it is.
  const auto first =
      std::partition_point(FIntervals.begin(), FIntervals.end(),
                           [low](const TGridInterval& interval) { return interval.FEnd < low; });
  auto last = first;  // a part strip meets few intervals: walk to the end of them
  while (last != FIntervals.end() && last->FStart <= high) ++last;
  const size_t met = static_cast<size_t>(last - first);
  // Room for what a stamp usually rewrites; more goes the general way.
  constexpr size_t kRoom = 8;
  if (met + add.size() > kRoom) {
    MergeShifted(source, dx);
    return;
  }
  // Both runs sorted by start: merge them, joining what overlaps or touches.
  std::array<TGridInterval, kRoom> merged;
  size_t count = 0;
  auto push = [&](TGridInterval interval) {
    if (count > 0 && interval.FStart <= merged[count - 1].FEnd) {
      merged[count - 1].FEnd = std::max(merged[count - 1].FEnd, interval.FEnd);
    } else {
      merged[count++] = interval;
    }
  };
  auto own = first;
  size_t b = 0;
  while (own != last || b < add.size()) {
    // On equal starts the strip's interval comes first, as in MergeShifted.
    if (b == add.size() || (own != last && own->FStart <= add[b].FStart + dx)) {
      push(*own++);
    } else {
      push(TGridInterval{add[b].FStart + dx, add[b].FEnd + dx});
      ++b;
    }
  }
  const size_t at = static_cast<size_t>(first - FIntervals.begin());
  if (count > met) {
    FIntervals.insert(FIntervals.begin() + static_cast<std::ptrdiff_t>(at + met), count - met,
                      TGridInterval{});
  } else if (count < met) {
    FIntervals.erase(FIntervals.begin() + static_cast<std::ptrdiff_t>(at + count),
                     FIntervals.begin() + static_cast<std::ptrdiff_t>(at + met));
  }
  std::copy_n(merged.begin(), count, FIntervals.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace varnest
