// The problem and layout formats, the built-in demo problem and the ESICUP
// conversion, tested on the library behind the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "check/flatten.h"
#include "cli/demo_problem.h"
#include "cli/engine_problem.h"
#include "cli/esicup.h"
#include "cli/json_writer.h"
#include "cli/layout_format.h"
#include "cli/problem_format.h"
#include "fixtures/problem_texts.h"

namespace varnest::cli {
namespace {

// Problems are compared through their pretty-printed JSON text, so any field lost or altered shows
// as a text difference.
std::string ProblemText(const Problem& problem) { return PrettyJson(WriteProblem(problem)); }

// The text of the reread problem must equal the written text, which catches anything the reader
// drops or the writer forgets.
TEST(ProblemFormat, WrittenProblemReadsBackTheSame) {
  const std::string text = ProblemText(DemoProblem());
  const Problem read = ReadProblem(ParseJson(text, "demo.json"), "demo.json");
  EXPECT_EQ(ProblemText(read), text);
}

// Each copy carries its id and the index of its part entry. Entry 1's two copies share id 7, entry
// 3's three copies rise 10, 15, 20, and no copy comes from entry 2.
TEST(ProblemFormat, QuantitiesExpandIntoConsecutiveCopies) {
  const char* text = fixtures::kQuantitiesProblem;
  const Problem problem = ReadProblem(ParseJson(text, "q.json"), "q.json");
  std::vector<int32_t> ids, entries;
  for (const Copy& copy : ExpandParts(problem)) {
    ids.push_back(copy.id);
    entries.push_back(static_cast<int32_t>(copy.entry));
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 7, 7, 10, 15, 20, 8}));
  EXPECT_EQ(entries, (std::vector<int32_t>{0, 0, 0, 1, 1, 3, 3, 3, 4}));
  const std::vector<Copy> stocks = ExpandStocks(problem);
  ASSERT_EQ(stocks.size(), 2u);
  EXPECT_EQ(stocks[0].id, 9);
  EXPECT_EQ(stocks[1].id, 9);
}

// The first copy takes id 2147483647, the largest 32-bit value, and a step of 1 would make the
// second 2147483648. The error must point at the part entry.
TEST(ProblemFormat, CopyIdsMustStayThirtyTwoBit) {
  const char* text = R"({
    "stocks": [{"circle": {"center": {"x": 0, "y": 0}, "radius": 50}}],
    "parts": [{"quantity": 3, "id": 2147483647, "id_step": 1,
               "circle": {"center": {"x": 0, "y": 0}, "radius": 1}}]})";
  try {
    ReadProblem(ParseJson(text, "ids.json"), "ids.json");
    FAIL() << "accepted ids beyond 32 bits";
  } catch (const InputError& error) {
    EXPECT_EQ(error.Pointer(), "/parts/0");
    EXPECT_NE(std::string(error.what()).find("32-bit"), std::string::npos) << error.what();
  }
}

// The line and column of a syntax error agree with those the JSON library
// puts in its own message, and the pointer names the value being read.
TEST(JsonReader, SyntaxErrorsCarryLineColumnAndPointer) {
  const struct {
    const char* text;
    const char* pointer;
  } cases[] = {
      {"{\n  \"a\": [1,\n  2,,]\n}", "/a/2"},
      {"{\"a\": {\"b\": NaN}}", "/a/b"},
      {"{\n\n  \"parts\": [ {\"x\": 1} {\"y\": 2} ]}", "/parts/1"},
      {"[1, 2", "/2"},
      {"{\"k\": 1,\n \"j\" 2}", "/j"},
  };
  // Each text is also parsed by the JSON library directly, and its own message must contain the
  // same "line L, column C" as the InputError.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseJson(c.text, "t.json");
      FAIL() << "parsed";
    } catch (const InputError& error) {
      EXPECT_EQ(error.Pointer(), c.pointer);
      // The comparison runs only in the catch, when the library itself rejects the text.
      try {
        const nlohmann::json ignored = nlohmann::json::parse(c.text);
        (void)ignored;
      } catch (const nlohmann::json::parse_error& own) {
        const std::string expected =
            "line " + std::to_string(error.Line()) + ", column " + std::to_string(error.Column());
        EXPECT_NE(std::string(own.what()).find(expected), std::string::npos)
            << own.what() << " vs " << expected;
      }
    }
  }
}

// A message quotes the first characters of a long string value; cut inside a
// character of several bytes, the quote was no longer UTF-8 and the JSON
// library threw on writing it, which ended the program (found by the fuzzer).
TEST(JsonReader, LongStringsAreQuotedWholeCharactersOnly) {
  // The escapes are characters of 2, 3 and 4 bytes in UTF-8. With 33 to 37 leading letters, their
  // bytes span positions 33 through 40 of the string.
  for (const std::string character : {"\\u00e9", "\\u20ac", "\\ud83d\\ude00"}) {
    for (size_t before = 33; before <= 37; ++before) {
      const std::string text = "\"" + std::string(before, 'a') + character + "bcdefgh\"";
      SCOPED_TRACE(text);
      try {
        ReadProblem(ParseJson(text, "s.json"), "s.json");
        FAIL() << "a string read as a problem";
      } catch (const InputError& error) {
        // A top-level string is not a problem, so reading must fail with a message quoting part of
        // the string, and producing that message must not throw.
        EXPECT_NE(std::string(error.what()).find("expected an object, found the string"),
                  std::string::npos)
            << error.what();
      }
    }
  }
}

TEST(LayoutFormat, WrittenLayoutReadsBackTheSame) {
  Layout layout;
  layout.problemName = "round trip";
  layout.parameters = Parameters{}.Resolved();
  layout.optimizationTime = 1.25;
  layout.errorCode = 3;
  layout.errorIndex = 4;
  layout.errorSubIndex = 1;
  layout.parts = 3;
  layout.placedParts = 2;
  check::Sheet sheet;
  sheet.stock.index = 0;
  sheet.stock.id = 17;
  // 0.1 + 0.2 is 0.30000000000000004, so it reads back equal only if the writer emits all 17
  // significant digits.
  sheet.utilization = 0.1 + 0.2;  // a value whose shortest decimal form is long
  check::PlacedPiece polygon;
  polygon.partIndex = 2;
  polygon.partId = 5;
  polygon.angle = 45;
  polygon.mirrored = true;
  polygon.x = -1.0 / 3.0;
  polygon.y = 7;
  polygon.outline = check::Shape::Polygon({{0, 0, 4, false, 0, 0, false, 0},
                                           {10, 0, 5, true, 10, 5, true, 0},
                                           {10, 10, 6, false, 0, 0, false, 0}});
  polygon.holes = {check::Hole{check::Shape::Circle(6, 3, 1), true, 0.0, 8}};
  check::PlacedPiece circle;
  circle.partIndex = 0;
  circle.partId = 0;
  circle.outline = check::Shape::Circle(50, 60, 2.5);
  sheet.pieces = {polygon, circle};
  layout.sheets = {sheet};

  // The same layout runs twice, and the strip set in the second pass exercises the optional strip
  // summary in both reader and writer.
  for (const bool strip : {false, true}) {
    SCOPED_TRACE(strip ? "with a strip summary" : "without a strip summary");
    if (strip) layout.strip = StripSummary{40.004, 66.8053, 0.1 + 0.2, 96, 30.0001};
    const std::string text = PrettyJson(WriteLayout(layout));
    const Layout read = ReadLayout(ParseJson(text, "l.json"), "l.json");
    EXPECT_EQ(PrettyJson(WriteLayout(read)), text);
    ASSERT_EQ(read.sheets.size(), 1u);
    // Exact equality, not a tolerance: the value written must parse back to the same double.
    EXPECT_EQ(read.sheets[0].utilization, 0.1 + 0.2);
    EXPECT_EQ(read.sheets[0].pieces[0].x, -1.0 / 3.0);
    ASSERT_EQ(read.strip.has_value(), strip);
    if (strip) {
      EXPECT_EQ(read.strip->density, 0.1 + 0.2);
    }
  }
}

// Shown by the cases: {0, 90, 180, 270} gives 90 exactly, while {0, 90} and {90} give 90 not
// exactly. {360} and an empty list give 0 exactly.
TEST(Esicup, RotationStepOfOrientationLists) {
  const struct {
    std::vector<double> orientations;
    double step;
    bool exact;
  } cases[] = {
      {{0}, 0, true},
      {{0, 180}, 180, true},
      {{0, 90, 180, 270}, 90, true},
      {{-90, 0, 90, 180}, 90, true},
      {{0, 120, 240}, 120, true},
      {{360}, 0, true},
      {{}, 0, true},
      {{90}, 90, false},
      {{0, 90}, 90, false},
      {{45, 135}, 45, false},
      {{0, 0.5}, 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.orientations));
    // Starting from the opposite of the expected flag makes the check fail if RotationStepFor
    // leaves the flag unwritten.
    bool exact = !c.exact;
    EXPECT_DOUBLE_EQ(RotationStepFor(c.orientations, exact), c.step);
    EXPECT_EQ(exact, c.exact);
  }
}

// Items whose lengths side by side exceed every number would make an infinite
// stock, which no file could hold (found by the fuzzer: the problem written
// back could not be read).
TEST(Esicup, ItemsLongerThanAnyNumberAreAnError) {
  // With demand 2, two lengths of about 1.01e308 side by side reach about 2.02e308, beyond the
  // largest double (about 1.8e308), so the sum becomes infinite.
  const char* text = R"({"strip_height": 10, "items": [{"id": 0, "demand": 2,
      "shape": {"type": "simple_polygon", "data": [[1.01e308, 0], [3.5, 0], [0.2, 3]]}}]})";
  std::vector<std::string> notes;
  try {
    ReadEsicup(ParseJson(text, "long.json"), "long.json", notes);
    FAIL() << "accepted";
  } catch (const InputError& error) {
    EXPECT_EQ(error.Pointer(), "/items");
  }
}

TEST(Esicup, ShirtsBecomesOneStripStockAndItsItems) {
  const std::filesystem::path file = std::filesystem::path(VARNEST_ESICUP_DIR) / "shirts.json";
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  std::vector<std::string> notes;
  const Problem problem = ReadProblemFile(file.string(), notes);
  EXPECT_TRUE(notes.empty());  // shirts allows 0 and 180 only: step 180 exactly
  EXPECT_EQ(problem.name, "shirts");
  ASSERT_EQ(problem.stocks.size(), 1u);
  ASSERT_EQ(problem.parts.size(), 8u);
  EXPECT_EQ(ExpandParts(problem).size(), 99u);
  double area = 0.0;
  for (const PartEntry& part : problem.parts) {
    EXPECT_EQ(part.rotationStep, 180.0);
    EXPECT_FALSE(part.mirror);
    // Each entry's area counts once per copy, so the sum is the area of all 99 items.
    area += check::ExactArea(part.shape) * part.identity.quantity;
  }
  EXPECT_NEAR(area, 2160.0, 1e-9);  // the instance's item area: outlines kept whole
  EXPECT_EQ(problem.parts[0].shape.vertices.size(), 8u);  // the closing point dropped
  const check::Shape& strip = problem.stocks[0].shape;
  ASSERT_EQ(strip.vertices.size(), 4u);
  // The strip's height is 40, and its length must at least hold the items' total area: 2160 / 40 =
  // 54.
  EXPECT_EQ(strip.vertices[2].y, 40.0);
  EXPECT_GE(strip.vertices[2].x, area / 40.0);
  EXPECT_EQ(problem.parameters.direction, 1);
}

}  // namespace
}  // namespace varnest::cli
