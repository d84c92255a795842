// Reading DXF drawings made by an independent writer (ezdxf, see
// tests/data/drawings/make_dxf.py), and the DXF the program writes for the
// cutter, read back.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "check/flatten.h"
#include "cli/drawing.h"
#include "cli/dxf_reader.h"
#include "cli/input_error.h"
#include "cli/json_reader.h"
#include "cli/layout_format.h"
#include "tests/cli/program_runner.h"

namespace varnest::cli {
namespace {

constexpr double kPi = std::numbers::pi;

std::string Drawing(const std::string& name) {
  return std::string(VARNEST_DRAWINGS_DIR) + "/" + name;
}

drawing::AssemblyResult Read(const std::string& path, const DxfReadOptions& options = {}) {
  const drawing::Drawing read = ReadDxf(path, options);
  drawing::AssemblyResult result = drawing::Assemble(read, 0.01 * read.millimetresPerUnit);
  result.warnings.insert(result.warnings.begin(), read.warnings.begin(), read.warnings.end());
  return result;
}

double NetArea(const drawing::Region& region) {
  double area = check::ExactArea(region.outline);
  for (const check::Shape& hole : region.holes) area -= check::ExactArea(hole);
  return area;
}

int Arcs(const check::Shape& shape) {
  int arcs = 0;
  for (const check::Vertex& v : shape.vertices) arcs += v.isArc ? 1 : 0;
  return arcs;
}

// The bracket of make_dxf.py: an L of 80 x 60 whose outer corner is a
// quarter circle of radius 20, with a hole of radius 5.
const double kBracketArea = 3600.0 - 400.0 + kPi * 100.0 - kPi * 25.0;

TEST(DxfReader, CorpusDrawingsGiveTheirParts) {
  struct Case {
    const char* file;
    size_t regions;
    size_t holesOfFirst;
    double netAreaOfFirst;
    check::Extent extentOfFirst;
    const char* warning;  // a part of the one expected warning, or none
  };
  const check::Extent bracketBox{0, 0, 80, 60};
  const Case cases[] = {
      {"bracket-R12.dxf", 1, 1, kBracketArea, bracketBox, nullptr},
      {"bracket-R2000.dxf", 1, 1, kBracketArea, bracketBox, nullptr},
      {"bracket-R2010.dxf", 1, 1, kBracketArea, bracketBox, nullptr},
      {"bracket-R2018.dxf", 1, 1, kBracketArea, bracketBox, nullptr},
      // The insert scaled by 2 is the largest; the mirrored one is another.
      {"blocks.dxf", 4, 1, 4.0 * kBracketArea, {600, 0, 760, 120}, nullptr},
      {"mirrored-by-extrusion.dxf", 1, 1, kBracketArea, {-80, 0, 0, 60}, nullptr},
      {"chained-lines-arcs.dxf",
       1,
       0,
       5000.0 - 2.0 * (100.0 - 25.0 * kPi),
       {0, 0, 100, 50},
       "layer NOTES: 1 TEXT is not a contour"},
      {"circle-part.dxf", 1, 1, kPi * (625.0 - 64.0), {-25, -25, 25, 25}, nullptr},
      {"nested-holes.dxf", 2, 1, 14400.0 - 10000.0, {0, 0, 120, 120}, nullptr},
      // The corner cut away is a quarter disc of radius 150.
      {"remnant.dxf",
       1,
       2,
       600.0 * 400.0 - kPi * 150.0 * 150.0 / 4.0 - kPi * 400.0 - 1800.0,
       {0, 0, 600, 400},
       nullptr},
      {"plate-inches.dxf", 1, 0, 101.6 * 50.8, {0, 0, 101.6, 50.8}, nullptr},
      {"plate-millimetres.dxf", 1, 0, 101.6 * 50.8, {0, 0, 101.6, 50.8}, nullptr},
      // The spline is drawn through its fit points; the ellipses within
      // 0.01 of their curves.
      {"splines-ellipses.dxf", 4, 0, 5000.0, {-10, -10, 90, 60}, "without control points"},
      {"open-contour.dxf",
       1,
       0,
       2500.0,
       {0, 0, 50, 50},
       "layer OPEN, handle 34: an open chain of 3 pieces"},
      {"self-crossing.dxf",
       1,
       0,
       2500.0,
       {0, 0, 50, 50},
       "layer CROSSING, handle 34: the contour crosses itself"},
  };
  for (const Case& c : cases) {
    const drawing::AssemblyResult result = Read(Drawing(c.file));
    ASSERT_EQ(result.regions.size(), c.regions) << c.file;
    const drawing::Region& first = result.regions[0];
    EXPECT_EQ(first.holes.size(), c.holesOfFirst) << c.file;
    EXPECT_NEAR(NetArea(first), c.netAreaOfFirst, 1e-3 * c.netAreaOfFirst) << c.file;
    const check::Extent box = check::ExactExtent(first.outline);
    for (const auto& [got, want] : {std::pair{box.minX, c.extentOfFirst.minX},
                                    {box.minY, c.extentOfFirst.minY},
                                    {box.maxX, c.extentOfFirst.maxX},
                                    {box.maxY, c.extentOfFirst.maxY}}) {
      EXPECT_NEAR(got, want, 1e-3) << c.file;
    }
    if (c.warning == nullptr) {
      EXPECT_TRUE(result.warnings.empty()) << c.file << ": " << result.warnings.front();
    } else {
      ASSERT_EQ(result.warnings.size(), 1u) << c.file;
      EXPECT_NE(result.warnings[0].find(c.warning), std::string::npos)
          << c.file << ": " << result.warnings[0];
    }
  }
}

TEST(DxfReader, ArcsStayArcsThroughMirrorsAndTurns) {
  // Every bracket of the block file, mirrored, turned and scaled, keeps its
  // rounded corner as one arc and its hole as a circle.
  for (const char* file : {"blocks.dxf", "mirrored-by-extrusion.dxf", "bracket-R12.dxf"}) {
    for (const drawing::Region& region : Read(Drawing(file)).regions) {
      EXPECT_EQ(Arcs(region.outline), 1) << file;
      ASSERT_EQ(region.holes.size(), 1u) << file;
      EXPECT_TRUE(region.holes[0].IsCircle()) << file;
    }
  }
}

TEST(DxfReader, UnitsAndLayersAsAsked) {
  DxfReadOptions asMillimetres;
  asMillimetres.millimetresPerUnit = MillimetresPerUnit("mm");
  const check::Extent plate =
      check::ExactExtent(Read(Drawing("plate-inches.dxf"), asMillimetres).regions.at(0).outline);
  EXPECT_NEAR(plate.Width(), 4.0, 1e-9);

  DxfReadOptions defectsOnly;
  defectsOnly.layers = {"DEFECTS"};
  const drawing::AssemblyResult defects = Read(Drawing("remnant.dxf"), defectsOnly);
  EXPECT_EQ(defects.regions.size(), 2u);
}

TEST(DxfReader, FilesThatAreNotDxfGiveTheirPlace) {
  const std::string bracket = test::Slurp(Drawing("bracket-R2000.dxf"));
  struct Case {
    const char* name;
    std::string text;
    size_t line;  // 0: none expected
  };
  const Case cases[] = {
      {"cut in the entities", bracket.substr(0, bracket.find("AcDbPolyline") + 40), 1},
      {"not a drawing", "hello, this is text\n", 0},
      // dime asserts on these two unless they are refused first.
      {"binary with one-byte group codes",
       std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\0SECTION", 0},
      {"binary sentinel alone", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), 0},
      {"cut binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string("\0\0SECT", 6),
       0},
  };
  const test::fs::path folder = test::fs::temp_directory_path();
  for (const Case& c : cases) {
    const test::fs::path path =
        folder / ("varnest-dxf-test-" + std::to_string(::getpid()) + ".dxf");
    test::Spit(path, c.text);
    try {
      ReadDxf(path.string(), {});
      ADD_FAILURE() << c.name << ": read";
    } catch (const InputError& error) {
      EXPECT_EQ(error.File(), path.string()) << c.name;
      if (c.line > 0) {
        EXPECT_GT(error.Line(), 0u) << c.name << ": " << error.Message();
      }
    }
    test::fs::remove(path);
  }
  EXPECT_THROW(ReadDxf("/nonexistent/part.dxf", {}), InputError);
}

class DxfProgram : public test::Program {};

// DXF and SVG parts on a DXF remnant and rectangles, written as DXF.
TEST_F(DxfProgram, NestedSheetsComeBackWithEveryPartAndItsArcs) {
  const test::Result run =
      Run({"nest", "--part", Drawing("bracket-R2000.dxf") + ":6:step=90", "--part",
           Drawing("circle-part.dxf") + ":3", "--part", Drawing("brackets.svg") + ":2", "--stock",
           Drawing("remnant.dxf"), "--sheet", "300x200:*", "-o", "layout.json", "--dxf", "out.dxf",
           "-q"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("independent check"), std::string::npos) << run.err;
  const Layout layout =
      ReadLayout(ParseJson(test::Slurp(Path("layout.json")), "layout.json"), "layout.json");
  // Six brackets, three discs, and twice the three parts of the SVG.
  ASSERT_EQ(layout.placedParts, 15);

  // The parts and their holes, read back with our own reader: each placed
  // piece is there with its net area, and its arcs are arcs.
  DxfReadOptions parts;
  parts.layers = {"PARTS", "HOLES"};
  const drawing::AssemblyResult read = Read(Path("out.dxf").string(), parts);
  ASSERT_EQ(read.regions.size(), 15u);
  double placedArea = 0.0, readArea = 0.0;
  int placedArcs = 0, readArcs = 0;
  for (const check::Sheet& sheet : layout.sheets) {
    for (const check::PlacedPiece& piece : sheet.pieces) {
      placedArea += check::ExactNetArea(piece.outline, piece.holes);
      placedArcs += Arcs(piece.outline) + (piece.outline.IsCircle() ? 1 : 0);
    }
  }
  for (const drawing::Region& region : read.regions) {
    readArea += NetArea(region);
    readArcs += Arcs(region.outline) + (region.outline.IsCircle() ? 1 : 0);
  }
  EXPECT_NEAR(readArea, placedArea, 1e-6 * placedArea);
  EXPECT_EQ(readArcs, placedArcs);

  // The sheets: the remnant with its two defects, then the rectangles.
  DxfReadOptions sheets;
  sheets.layers = {"SHEET", "DEFECTS"};
  const drawing::AssemblyResult stock = Read(Path("out.dxf").string(), sheets);
  ASSERT_EQ(stock.regions.size(), layout.sheets.size());
  EXPECT_EQ(stock.regions[0].holes.size(), 2u);
}

TEST_F(DxfProgram, EachSheetInAFileOfItsOwn) {
  const test::Result run =
      Run({"nest", "--part", Drawing("nested-holes.dxf") + ":4", "--sheet", "130x130:*", "--dxf",
           "sheet.dxf", "--dxf-per-sheet", "--dxf-part-layers", "-q"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> files = Files();
  ASSERT_GE(files.size(), 2u);
  EXPECT_EQ(files[0], "sheet-0.dxf");
  // Each part on the layer of its drawing's name.
  DxfReadOptions frames;
  frames.layers = {"PART_nested-holes-1"};
  EXPECT_GE(Read(Path("sheet-0.dxf").string(), frames).regions.size(), 1u);
}

TEST_F(DxfProgram, ABadDrawingWritesNothing) {
  test::Spit(Path("broken.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"nest", "--part", "broken.dxf", "--sheet", "100x100"},
        {"nest", "--part", Drawing("bracket-R12.dxf") + ":many", "--sheet", "100x100"},
        {"nest", "--part", Drawing("bracket-R12.dxf")},
        {"nest", "--part", "missing.svg", "--sheet", "100x100"}}) {
    const test::Result run = Run([&] {
      std::vector<std::string> all = args;
      all.insert(all.end(), {"-o", "layout.json", "--dxf", "out.dxf"});
      return all;
    }());
    EXPECT_EQ(run.status, 2) << args[2] << ": " << run.err;
    EXPECT_NE(run.err.find("varnest: error: "), std::string::npos) << run.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"broken.dxf"}) << args[2];
  }
}

}  // namespace
}  // namespace varnest::cli
