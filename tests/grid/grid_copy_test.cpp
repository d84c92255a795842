/*
 * Checks how TGrid copies another grid plainly, mirrored left to right, mirrored top to bottom or
 * turned half round, and how a search frame picks among those copies. SampleGrid builds one small
 * three-strip grid with a spare strip and computed summaries, and most tests derive their copies
 * from it. ExpectSameContent compares only the strip count, the strips in use, the vertex cells
 * and the scaled size. Transforms are checked against hand-traced results and against each other,
 * and plain Assign is checked for self-assignment, shrinking and Release.
 */
#include <gtest/gtest.h>

#include "varnest/grid/grid.h"
#include "varnest/grid/grid_sets.h"

namespace varnest {
namespace {

// Three strips of an L-like shape 10 units wide, with a spare strip on top as
// the rasteriser leaves it.
TGrid SampleGrid() {
  TGrid grid;
  grid.FNumberOfLines = 3;
  grid.FLines.resize(4);
  grid.FLines[0].Append(0, 10);
  grid.FLines[1].Append(0, 4);
  grid.FLines[1].Append(6, 7);
  grid.FLines[2].Append(0, 4);
  // Each cell reads {strip, x}: mirrorX changes only the second field and mirrorY only the first.
  grid.FVertexCells = {{0, 0}, {0, 10}, {2, 4}, {1, 7}};
  grid.FScaledWidth = 10;
  grid.FScaledHeight = 30;
  grid.FResolution = 0.5;
  grid.FScale = 2.0;
  // Summaries are computed here so the copy tests can see they are not carried over; for these
  // strips they come to longest spans {10, 4, 4} and widest gaps {0, 2, 0}.
  grid.ComputeSpans();
  grid.ComputeGaps();
  return grid;
}

// Summaries, resolution, scale and the spare strip are left out, so grids reached by different
// copy paths can be compared; the strip count is asserted first so the loop reads the same number
// of strips from both.
void ExpectSameContent(const TGrid& a, const TGrid& b) {
  ASSERT_EQ(a.FNumberOfLines, b.FNumberOfLines);
  for (int32_t i = 0; i < a.FNumberOfLines; ++i) EXPECT_EQ(a.FLines[i], b.FLines[i]) << i;
  EXPECT_EQ(a.FVertexCells, b.FVertexCells);
  EXPECT_EQ(a.FScaledWidth, b.FScaledWidth);
  EXPECT_EQ(a.FScaledHeight, b.FScaledHeight);
}

// A copy carries no summaries: those of the source would describe strips
// that the copy holds mirrored or not at all.
TEST(GridCopy, TransformsStripsAndCellsWithoutTheSummaries) {
  const TGrid source = SampleGrid();
  TGrid mirrorX, mirrorY, turned;
  mirrorX.AssignMirrorX(source);
  mirrorY.AssignMirrorY(source);
  turned.AssignRotate180(source);

  for (const TGrid* copy : {&mirrorX, &mirrorY, &turned}) {
    EXPECT_EQ(copy->FLines.size(), 3u);  // no spare strip in a copy
    EXPECT_TRUE(copy->FLongestSpans.empty() && copy->FSpanOrder.empty());
    EXPECT_TRUE(copy->FWidestGaps.empty());
    EXPECT_EQ(copy->FScaledWidth, 10);
    EXPECT_EQ(copy->FResolution, 0.5);
    EXPECT_EQ(copy->FScale, 2.0);
  }
  // Left to right, x maps to 10 - x: strip 1's [0, 4] and [6, 7] become [6, 10] and [3, 4], and
  // come back ordered by start.
  EXPECT_EQ(mirrorX.FLines[1].FIntervals, (std::vector<TGridInterval>{{3, 4}, {6, 10}}));
  EXPECT_EQ(mirrorX.FVertexCells, (std::vector<TGridCell>{{0, 10}, {0, 0}, {2, 6}, {1, 3}}));
  EXPECT_EQ(mirrorY.FLines[0].FIntervals, source.FLines[2].FIntervals);
  // Top to bottom, strip i maps to 2 - i, so the middle strip's cell {1, 7} stays put.
  EXPECT_EQ(mirrorY.FVertexCells, (std::vector<TGridCell>{{2, 0}, {2, 10}, {0, 4}, {1, 7}}));
  // Strip 0 of the turned copy is source strip 2, [0, 4], mirrored to [6, 10].
  EXPECT_EQ(turned.FLines[0].FIntervals, (std::vector<TGridInterval>{{6, 10}}));
}

TEST(GridCopy, MirrorsComposeAsExpected) {
  const TGrid source = SampleGrid();
  TGrid once, twice;
  once.AssignMirrorX(source);
  twice.AssignMirrorX(once);
  TGrid plain;
  plain.Assign(source);
  ExpectSameContent(twice, plain);

  TGrid xThenY, turned;
  xThenY.AssignMirrorY(once);
  turned.AssignRotate180(source);
  ExpectSameContent(xThenY, turned);

  // A copy onto itself, through any transform, uses the unchanged source.
  TGrid self = SampleGrid();
  self.AssignRotate180(self);
  ExpectSameContent(self, turned);
}

TEST(GridCopy, AssignOntoItselfChangesNothingNotEvenTheSummaries) {
  TGrid grid = SampleGrid();
  grid.Assign(grid);
  EXPECT_EQ(grid.FLongestSpans, (std::vector<int32_t>{10, 4, 4}));
  EXPECT_EQ(grid.FWidestGaps, (std::vector<int32_t>{0, 2, 0}));
  // The spare fourth strip survives too, unlike in a transformed copy.
  EXPECT_EQ(grid.FLines.size(), 4u);
}

TEST(GridCopy, AssignReusesAndResizesTheTarget) {
  TGrid target = SampleGrid();
  TGrid small;
  small.FNumberOfLines = 1;
  small.FLines.resize(1);
  small.FLines[0].Append(2, 2);
  small.FScaledWidth = 5;
  // The target had four strips and summaries; afterwards it holds small's one strip, with no spare
  // since small had none, and small's empty vertex cells.
  target.Assign(small);
  ASSERT_EQ(target.FLines.size(), 1u);
  EXPECT_EQ(target.FLines[0].FIntervals, (std::vector<TGridInterval>{{2, 2}}));
  EXPECT_TRUE(target.FVertexCells.empty());
  // Release empties the strips and resets resolution to 1.0 but keeps the scaled width.
  target.Release();
  EXPECT_EQ(target.FNumberOfLines, 0);
  EXPECT_TRUE(target.FLines.empty());
  EXPECT_EQ(target.FResolution, 1.0);
  EXPECT_EQ(target.FScaledWidth, 5);  // the scaled size stays
}

}  // namespace
}  // namespace varnest

namespace varnest {
namespace {

TEST(GridCopy, SearchFrameFollowsCornerAndDirection) {
  const TGrid source = SampleGrid();
  TGrid plain, mirrorX, mirrorY, turned;
  plain.Assign(source);
  mirrorX.AssignMirrorX(source);
  mirrorY.AssignMirrorY(source);
  turned.AssignRotate180(source);
  struct Case {
    int32_t corner, direction;
    const TGrid* expected;
  };
  // Direction 1 at corner c gives what direction 0 gives at corner (c + 1) mod 4; for example,
  // corner 1 with direction 1 and corner 2 with direction 0 both turn the grid.
  const Case cases[] = {
      {0, 0, &plain},   {1, 0, &mirrorX}, {2, 0, &turned},  {3, 0, &mirrorY},
      {0, 1, &mirrorX}, {1, 1, &turned},  {2, 1, &mirrorY}, {3, 1, &plain},
  };
  for (const Case& c : cases) {
    TGrid framed;
    AssignInSearchFrame(framed, source, TSearchFrame(c.corner, c.direction));
    SCOPED_TRACE(testing::Message() << "corner " << c.corner << " direction " << c.direction);
    ExpectSameContent(framed, *c.expected);
  }
}

}  // namespace
}  // namespace varnest
