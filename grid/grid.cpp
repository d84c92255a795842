/*
 * Builds the per-strip summaries that let placement skip strips: the longest interval of each part
 * strip and the strips in demand order, and the widest free gap of each stock strip. It also
 * copies a grid into a mirrored or rotated frame. Every copy drops the summaries, so they must be
 * computed again for the new frame. The mirrored copies read a temporary duplicate when the source
 * is the grid itself.
 */
#include "varnest/grid/grid.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace varnest {

namespace {

// An interval [3, 3] has length 0, so the -1 start marks only a strip with no intervals.
int32_t LongestSpan(const TGridLine& line) {
  int32_t longest = -1;
  for (const TGridInterval& interval : line.FIntervals) {
    longest = std::max(longest, interval.FEnd - interval.FStart);
  }
  return longest;
}

int32_t WidestGap(const TGridLine& line) {
  const std::vector<TGridInterval>& blocked = line.FIntervals;
  if (blocked.empty()) return -1;
  // Differences of int32_t values are taken in 64 bits and capped.
  int64_t widest = std::max<int64_t>(blocked.front().FStart, -1);
  for (size_t k = 1; k < blocked.size(); ++k) {
    widest = std::max<int64_t>(widest, int64_t{blocked[k].FStart} - blocked[k - 1].FEnd);
  }
  return static_cast<int32_t>(std::min<int64_t>(widest, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TGrid::ComputeSpans() {
  const size_t n = static_cast<size_t>(std::max(FNumberOfLines, 0));
  FLongestSpans.resize(n);
  bool startsLeftOfZero = false;
  for (size_t i = 0; i < n; ++i) {
    const TGridLine& line = FLines[i];
    FLongestSpans[i] = LongestSpan(line);
    if (!line.FIntervals.empty() && line.FIntervals.front().FStart < 0) startsLeftOfZero = true;
  }
  // One strip starting left of 0 empties both FLongestSpans and FSpanOrder, so placement walks
  // every line of this grid.
  if (startsLeftOfZero) FLongestSpans.clear();
  FSpanOrder.resize(FLongestSpans.size());
  std::iota(FSpanOrder.begin(), FSpanOrder.end(), 0);
  // stable_sort keeps equal spans in strip order: spans 3 7 7 give the order 1 2 0.
  std::stable_sort(FSpanOrder.begin(), FSpanOrder.end(), [this](int32_t a, int32_t b) {
    return FLongestSpans[static_cast<size_t>(a)] > FLongestSpans[static_cast<size_t>(b)];
  });
}

void TGrid::ComputeGaps() {
  const size_t n = static_cast<size_t>(std::max(FNumberOfLines, 0));
  FWidestGaps.resize(n);
  for (size_t i = 0; i < n; ++i) FWidestGaps[i] = WidestGap(FLines[i]);
}

void TGrid::UpdateWidestGap(int32_t line) {
  // A negative line converts to a huge size_t, so it is ignored along with the case where the gaps
  // were never computed.
  if (static_cast<size_t>(line) < FWidestGaps.size()) {
    FWidestGaps[static_cast<size_t>(line)] = WidestGap(FLines[static_cast<size_t>(line)]);
  }
}

void TGrid::Release() {
  FLines.clear();
  FLines.shrink_to_fit();
  FVertexCells.clear();
  FVertexCells.shrink_to_fit();
  FLongestSpans = {};
  FSpanOrder = {};
  FWidestGaps = {};
  FNumberOfLines = 0;
  FResolution = 1.0;
}

void TGrid::CopyHeader(const TGrid& source) {
  FNumberOfLines = source.FNumberOfLines;
  FScaledWidth = source.FScaledWidth;
  FScaledHeight = source.FScaledHeight;
  FResolution = source.FResolution;
  FScale = source.FScale;
  // The summaries describe the source's frame, and a mirror moves every gap, so the copy holds
  // none.
  FLongestSpans.clear();
  FSpanOrder.clear();
  FWidestGaps.clear();
}

template <bool kMirrorX, bool kMirrorY>
void TGrid::AssignTransformed(const TGrid& source) {
  const int32_t n = source.FNumberOfLines;
  const int32_t w = source.FScaledWidth;
  // Strips are refilled in place, so a working grid copied once per layout
  // keeps its capacity instead of allocating again.
  FLines.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const TGridLine& from = source.FLines[static_cast<size_t>(kMirrorY ? n - 1 - i : i)];
    std::vector<TGridInterval>& to = FLines[static_cast<size_t>(i)].FIntervals;
    to.resize(from.FIntervals.size());
    const size_t count = from.FIntervals.size();
    for (size_t k = 0; k < count; ++k) {
      const TGridInterval& interval = from.FIntervals[k];
      if constexpr (kMirrorX) {
        // Mirrored left to right, so read backwards to stay sorted.
        to[count - 1 - k] = TGridInterval{w - interval.FEnd, w - interval.FStart};
      } else {
        to[k] = interval;
      }
    }
  }
  FVertexCells.resize(source.FVertexCells.size());
  for (size_t k = 0; k < source.FVertexCells.size(); ++k) {
    const TGridCell& cell = source.FVertexCells[k];
    FVertexCells[k] =
        TGridCell{kMirrorY ? n - 1 - cell.Line : cell.Line, kMirrorX ? w - cell.X : cell.X};
  }
  CopyHeader(source);
}

TGrid& TGrid::Assign(const TGrid& source) {
  if (this != &source) AssignTransformed<false, false>(source);
  return *this;
}

TGrid& TGrid::AssignMirrorX(const TGrid& source) {
  // Mirroring in place would overwrite strips that are still to be read, so the call works from a
  // copy.
  if (this == &source) {
    const TGrid copy = source;
    return AssignMirrorX(copy);
  }
  AssignTransformed<true, false>(source);
  return *this;
}

TGrid& TGrid::AssignMirrorY(const TGrid& source) {
  if (this == &source) {
    const TGrid copy = source;
    return AssignMirrorY(copy);
  }
  AssignTransformed<false, true>(source);
  return *this;
}

TGrid& TGrid::AssignRotate180(const TGrid& source) {
  if (this == &source) {
    const TGrid copy = source;
    return AssignRotate180(copy);
  }
  AssignTransformed<true, true>(source);
  return *this;
}

}  // namespace varnest
