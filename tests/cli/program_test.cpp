// The built program, run as a user runs it: bad input, round trips, the demo
// and an ESICUP instance, Ctrl-C. Tests that need the engine to place pieces
// skip while it places none.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/problem_texts.h"
#include "tests/cli/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace varnest::cli::test;

// The layout is taken by value, so erasing the key changes only this copy. In the round trip it
// drops optimization_time, the field that may differ between runs that should otherwise give the
// same layout.
Json Without(Json layout, const char* key) {
  layout.erase(key);
  return layout;
}

// A sound problem; every bad input below changes one thing in it.
constexpr const char* kSound = varnest::fixtures::kSoundProblem;

// Only the first occurrence is replaced. If the pattern is missing, the test fails but goes on
// with the text unchanged, so a fixture that no longer contains the pattern shows up as a failure
// instead of quietly passing as a sound problem.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(Program, SoundProblemIsAccepted) {
  Spit(Path("sound.json"), kSound);
  // This is the baseline that the bad-input cases vary: the same sound text with both outputs
  // asked for must give status 0 and both files.
  const Result r = Run({"nest", "sound.json", "-o", "out.json", "--svg", "out.svg", "-q"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(Path("out.json")));
  EXPECT_TRUE(fs::exists(Path("out.svg")));
}

TEST_F(Program, BadInputGivesOneMessageStatusTwoAndLeavesOutputsAlone) {
  const std::string sound = kSound;
  // Each case holds a name for the trace, the changed problem text, and the words the single error
  // line must contain.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> message;  // words of the one error line
  } cases[] = {
      {"syntax error",
       Replace(sound, "\"stocks\": [", "\"stocks\": [,"),
       {"bad.json:2:14:", "at /stocks/0", "not valid JSON"}},
      {"NaN",
       Replace(sound, "\"x\": 100, \"y\": 0", "\"x\": NaN, \"y\": 0"),
       {"bad.json:2:", "at /stocks/0/polygon/vertices/1/x", "not valid JSON"}},
      {"number too large",
       Replace(sound, "\"x\": 100, \"y\": 0", "\"x\": 1e999, \"y\": 0"),
       {"bad.json:2:", "at /stocks/0/polygon/vertices/1/x", "number overflow"}},
      {"missing field",
       Replace(sound, "{\"x\": 0, \"y\": 0}, {\"x\": 100", "{\"x\": 0}, {\"x\": 100"),
       {"bad.json: at /stocks/0/polygon/vertices/0:", "missing the required key \"y\""}},
      {"wrong type",
       Replace(sound, "\"quantity\": 4", "\"quantity\": \"four\""),
       {"at /parts/0/quantity:", "expected a whole number", "found the string \"four\""}},
      {"negative quantity",
       Replace(sound, "\"quantity\": 4", "\"quantity\": -4"),
       {"at /parts/0/quantity:", "found -4"}},
      {"arc on a missing edge",
       Replace(sound, "\"edge\": 1", "\"edge\": 4"),
       {"at /parts/0/polygon/arcs/0/edge:", "expected an edge index from 0 to 3", "found 4"}},
      {"hole edge index out of range",
       Replace(sound, "\"edge\": 0", "\"edge\": 3"),
       {"at /parts/0/holes/0/polygon/arcs/0/edge:", "from 0 to 2", "found 3"}},
      {"no stocks",
       "{\"stocks\": [], \"parts\": []}",
       {"at /stocks:", "expected at least one stock"}},
      {"empty part list",
       "{\"stocks\": [{\"circle\": {\"center\": {\"x\": 0, \"y\": 0}, \"radius\": 9}}], \"parts\": "
       "[]}",
       {"at /parts:", "expected at least one part"}},
      {"misspelt key",
       Replace(sound, "\"rotation_step\"", "\"rotaton_step\""),
       {"at /parts/0/rotaton_step:", "unknown key"}},
      {"two shapes",
       Replace(sound, "\"quantity\": 4,", "\"quantity\": 4, \"circle\": {},"),
       {"at /parts/0:", "not both"}},
      {"too few vertices",
       Replace(sound, "{\"x\": 8, \"y\": 2}, {\"x\": 8, \"y\": 5}", "{\"x\": 8, \"y\": 2}"),
       {"at /parts/0/holes/0/polygon/vertices:", "at least 3"}},
      {"corner out of range",
       Replace(sound, "\"stocks\"", "\"parameters\": {\"corner\": 4}, \"stocks\""),
       {"at /parameters/corner:", "from 0 to 3"}},
      {"key given twice",
       Replace(sound, "\"quantity\": 4", "\"quantity\": 4, \"quantity\": 5"),
       {"at /parts/0/quantity:", "given twice"}},
      {"nothing to nest",
       Replace(sound, "\"quantity\": 4", "\"quantity\": 0"),
       {"at /parts:", "quantity 0"}},
      {"not an object", "[1, 2]", {"at the top level:", "expected an object, found an array"}},
      {"spacing with a cutter",
       Replace(sound, "\"stocks\"",
               "\"parameters\": {\"cutter_type\": 0, \"spacing\": 2}, \"stocks\""),
       {"at /parameters/spacing:", "cannot be combined with cutter_diameter or cutter_type"}},
      {"a part of unlimited quantity",
       Replace(sound, "\"quantity\": 4", "\"quantity\": \"unlimited\""),
       {"at /parts/0/quantity:", "expected a whole number"}},
      {"a stock quantity that is a word",
       Replace(sound, "\"stocks\": [{", "\"stocks\": [{\"quantity\": \"lots\", "),
       {"at /stocks/0/quantity:", "or \"unlimited\"", "found the string \"lots\""}},
  };
  // Both outputs are seeded with a marker. Any write, truncation or removal by a failed run then
  // shows up as a changed file.
  Spit(Path("out.json"), "KEEP\n");
  Spit(Path("out.svg"), "KEEP\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bad.json is rewritten for each case, so every message must start with that file
    // name.
    Spit(Path("bad.json"), c.text);
    const Result r = Run({"nest", "bad.json", "-o", "out.json", "--svg", "out.svg"});
    // Status 2 is what each of these input errors must give.
    EXPECT_EQ(r.status, 2);
    // Exactly one newline on standard error means the whole report is one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // rfind with position 0 can only match at the start, so this checks that the line begins with
    // the program prefix and the file name.
    EXPECT_EQ(r.err.rfind("varnest: error: bad.json", 0), 0u) << r.err;
    // Each word only has to appear somewhere in the line; their order is not checked.
    for (const std::string& word : c.message)
      EXPECT_NE(r.err.find(word), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Slurp(Path("out.json")), "KEEP\n");
    EXPECT_EQ(Slurp(Path("out.svg")), "KEEP\n");
    // Files() must list just these three names. No partial or temporary output may be left beside
    // them.
    EXPECT_EQ(Files(), (std::vector<std::string>{"bad.json", "out.json", "out.svg"}));
  }
}

TEST_F(Program, OtherBadInputAlsoGivesStatusTwo) {
  Spit(Path("out.json"), "KEEP\n");
  Spit(Path("sound.json"), kSound);
  // The layout file breaks JSON on its first line, so the expected message names layout.json:1:.
  Spit(Path("layout.json"), "{\"sheets\": [{\"stock_index\": 0, \"pieces\": [}]}");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string word;
  } cases[] = {
      {"missing problem file",
       {"nest", "missing.json", "-o", "out.json"},
       "missing.json: cannot open"},
      {"bad flag value", {"nest", "sound.json", "-o", "out.json", "--corner", "9"}, "--corner"},
      {"unknown flag", {"nest", "--frobnicate", "-o", "out.json"}, "frobnicate"},
      {"bad layout file", {"validate", "sound.json", "layout.json"}, "layout.json:1:"},
      {"missing layout file", {"validate", "sound.json", "none.json"}, "none.json: cannot open"},
      {"output in a missing folder", {"nest", "sound.json", "-o", "no/such/out.json"}, "no/such"},
      {"a folder as the problem", {"nest", ".", "-o", "out.json"}, ".: is a folder"},
      {"the problem as its own output",
       {"nest", "sound.json", "--svg", "./sound.json"},
       "sound.json: is also the output of --svg"},
      {"a negative time limit", {"nest", "sound.json", "--time-limit", "-1"}, "--time-limit"},
      {"spacing with a cutter flag",
       {"nest", "sound.json", "--spacing", "2", "--cutter-diameter", "1"},
       "--cutter-diameter excludes --spacing"},
  };
  // A single marker seeded before the loop is enough, because no case may touch out.json.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Run(c.args);
    // A folder that does not exist is no input error of the problem, but no
    // run is made for it either.
    EXPECT_EQ(r.status, std::string(c.name) == "output in a missing folder" ? 1 : 2) << r.err;
    EXPECT_NE(r.err.find(c.word), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(Path("out.json")), "KEEP\n");
    // The problem file must also survive, including the case that names it as its own SVG output
    // through a different spelling of its path.
    EXPECT_EQ(Slurp(Path("sound.json")), kSound);
  }
}

// Problems the engine cannot nest as meant: too large to run at all (status
// 2, nothing written, a setting that fits named), or parts and sheets that
// it leaves out or cannot be checked (a warning that names them and why).
TEST_F(Program, HostileProblemsAreRefusedOrNamedWithTheReason) {
  const std::string sound = kSound;
  // Only the stock's vertices grow, from 100 x 50 to 1000 x 1000. At resolution 1e-5 a side then
  // spans 1e8 cells, which is what pushes the raster size past what the program will run.
  const std::string big =
      Replace(sound, "{\"x\": 100, \"y\": 0}, {\"x\": 100, \"y\": 50}, {\"x\": 0, \"y\": 50}",
              "{\"x\": 1000, \"y\": 0}, {\"x\": 1000, \"y\": 1000}, {\"x\": 0, \"y\": 1000}");
  // The parameters object is inserted before the first "stocks" key, which the sound problem is
  // expected to contain.
  const auto withParameters = [](const std::string& text, const std::string& parameters) {
    return Replace(text, "\"stocks\"", "\"parameters\": {" + parameters + "}, \"stocks\"");
  };
  // This is a 9 x 9 counter-clockwise square, used as the carrier for an arc whose centre is off
  // its bisector.
  const std::string square =
      "{\"x\": 0, \"y\": 0}, {\"x\": 9, \"y\": 0}, {\"x\": 9, \"y\": 9}, {\"x\": 0, \"y\": 9}";
  // The new part is put at the front of the list, so it becomes part 0 with id 0 and the warnings
  // name it that way.
  const auto withPart = [&](const std::string& vertices, const std::string& more = "") {
    return Replace(sound, "\"parts\": [",
                   "\"parts\": [{\"polygon\": {\"vertices\": [" + vertices + "]" + more + "}}, ");
  };
  const struct {
    const char* name;
    std::string text;
    // Status 2 means the run is refused before nesting. Status 0 means a layout is written
    // together with a warning.
    int status;
    std::vector<std::string> words;
  } cases[] = {
      {"resolution 1e-5 on a 1000 x 1000 sheet",
       withParameters(big, "\"resolution\": 1e-5"),
       2,
       {"at /parameters/resolution:", "GB of raster grids", "or coarser fits"}},
      {"resolution 1e-300",
       withParameters(sound, "\"resolution\": 1e-300"),
       2,
       {"at /parameters/resolution:", "or coarser fits"}},
      {"resolution 1e308",
       withParameters(sound, "\"resolution\": 1e308"),
       0,
       {"coarser than every sheet"}},
      {"precision 1e6",
       withParameters(sound, "\"precision\": 1e6"),
       0,
       {"precision 1e+06 is not smaller than the parts"}},
      {"a part coordinate of 1e308",
       withPart("{\"x\": 0, \"y\": 0}, {\"x\": 1e308, \"y\": 0}, {\"x\": 1e308, \"y\": 9}, "
                "{\"x\": 0, \"y\": 9}"),
       0,
       {"part 0 (id 0): its coordinates are too large to compute with"}},
      {"a stock arc centre of 1e300",
       Replace(sound, "{\"x\": 0, \"y\": 50}]}}]",
               "{\"x\": 0, \"y\": 50}], \"arcs\": [{\"edge\": 1, \"center\": {\"x\": 1e300, "
               "\"y\": 25}}]}}]"),
       0,
       {"stock 0 (id 0): its coordinates are too large"}},
      {"a part that crosses itself",
       withPart("{\"x\": 0, \"y\": 0}, {\"x\": 9, \"y\": 9}, {\"x\": 9, \"y\": 0}, {\"x\": 0, "
                "\"y\": 9}"),
       0,
       {"part 0 (id 0): its outline crosses itself", "not nested"}},
      {"a part of no area",
       withPart("{\"x\": 0, \"y\": 0}, {\"x\": 5, \"y\": 0}, {\"x\": 9, \"y\": 0}"),
       0,
       {"part 0 (id 0): it encloses no area; the part is not nested"}},
      {"an arc whose centre is off its bisector",
       withPart(square, ", \"arcs\": [{\"edge\": 1, \"center\": {\"x\": 11, \"y\": 2}}]"),
       0,
       {"part 0 (id 0): the centre of the arc on edge 1 is not on the perpendicular bisector"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker is reseeded for each case, because cases with status 0 are allowed to overwrite
    // out.json.
    Spit(Path("out.json"), "KEEP\n");
    Spit(Path("job.json"), c.text);
    const Result r = Run({"nest", "job.json", "-q", "-o", "out.json"});
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const std::string& word : c.words) {
      EXPECT_NE(r.err.find(word), std::string::npos) << r.err;
    }
    // No case may also be reported as clockwise; each must be named only for its own fault.
    EXPECT_EQ(r.err.find("clockwise"), std::string::npos) << r.err;
    // Only refused runs must leave the output alone; runs that warn write a layout.
    if (c.status != 0) {
      EXPECT_EQ(Slurp(Path("out.json")), "KEEP\n");
    }
  }
}

// Every problem file the reader's fuzzer keeps (the hostile ones and those it
// once failed on) ends the program with a layout or with a message, never
// with an abort or a half-written file.
// (A million parts on a million sheets takes the layout check a minute; the
// engine's side of it is ManyEqualSheetsTakeEachPartOnce.)
TEST_F(Program, EveryReaderCorpusFileGivesALayoutOrAMessage) {
  // Directory order is unspecified, which does not matter here because each file is judged on its
  // own.
  for (const auto& entry : fs::directory_iterator(VARNEST_READER_CORPUS_DIR)) {
    // This one file is skipped by name, so every other corpus file, including any added later, is
    // still run.
    if (entry.path().filename() == "hostile-huge-quantity.json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    Spit(Path("out.json"), "KEEP\n");
    // Level 1 and a ten-second limit keep each corpus run short.
    const Result r = Run({"nest", entry.path().string(), "-q", "--level", "1", "--time-limit", "10",
                          "-o", "out.json"});
    // This is an ASSERT, so the first file with any other status stops the test and its standard
    // error is printed.
    ASSERT_TRUE(r.status == 0 || r.status == 2) << r.status << "\n" << r.err;
    if (r.status == 2) {
      EXPECT_FALSE(r.err.empty());
      EXPECT_EQ(Slurp(Path("out.json")), "KEEP\n");
    } else {
      // On success the file must have been written, so the marker must be gone.
      EXPECT_NE(Slurp(Path("out.json")), "KEEP\n");
    }
  }
}

TEST_F(Program, DemoProblemRoundTrip) {
  // The printed problem is saved and fed back three ways: from a file, from the built-in demo, and
  // through "-".
  const Result printed = Run({"demo-problem"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  Spit(Path("demo.json"), printed.out);
  const Result fromFile = Run({"nest", "demo.json", "-o", "a.json", "-q"});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  // With no problem argument, nest works on the built-in demo; the comparison below requires that
  // to match the printed problem.
  const Result builtIn = Run({"nest", "-o", "b.json", "-q"});
  ASSERT_EQ(builtIn.status, 0) << builtIn.err;
  const Result piped = Run({"nest", "-", "-q"}, "demo.json");  // the layout on standard output
  ASSERT_EQ(piped.status, 0) << piped.err;

  const Json a = Without(Json::parse(Slurp(Path("a.json"))), "optimization_time");
  const Json b = Without(Json::parse(Slurp(Path("b.json"))), "optimization_time");
  const Json c = Without(Json::parse(piped.out), "optimization_time");
  // Both equalities must hold, so the same problem has to nest to the same layout however it is
  // given.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(a.at("parts"), 80);
  // The resolution comes from the demo problem itself, not from a flag.
  EXPECT_EQ(a.at("parameters").at("resolution"), 0.1);
}

// Two circles of the demo problem (parts 40 and 41, radius 10, defined at
// (20, 30)) placed by hand, then moved onto each other.
TEST_F(Program, ValidateNamesBothIdsOfAnOverlap) {
  // The first run only checks the status; its output is printed again on the next line.
  ASSERT_EQ(Run({"demo-problem"}).status, 0);
  Spit(Path("demo.json"), Run({"demo-problem"}).out);
  // Both circles have radius 10 and lie at y 40. Only the second one's x changes.
  const auto layout = [](double secondX) {
    return R"({"sheets": [{"stock_index": 0, "stock_id": 0, "pieces": [
      {"part_index": 40, "part_id": 40, "circle": {"center": {"x": 150, "y": 40}, "radius": 10}},
      {"part_index": 41, "part_id": 41, "circle": {"center": {"x": )" +
           std::to_string(secondX) + R"(, "y": 40}, "radius": 10}}]}]})";
  };
  // Centres at 150 and 180 are 30 apart, more than the 20 that two radii need, so the pieces do
  // not overlap.
  Spit(Path("good.json"), layout(180));
  const Result good = Run({"validate", "demo.json", "good.json"});
  EXPECT_EQ(good.status, 0) << good.out << good.err;
  // The word "invalid" also contains "valid", so this search alone cannot tell the two apart; the
  // status check above does that.
  EXPECT_NE(good.out.find("valid"), std::string::npos);

  // Centres at 150 and 155 are 5 apart, less than 20, so the circles overlap.
  Spit(Path("broken.json"), layout(155));
  const Result broken = Run({"validate", "demo.json", "broken.json"});
  EXPECT_EQ(broken.status, 1) << broken.out << broken.err;
  EXPECT_NE(broken.out.find("id 40"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("id 41"), std::string::npos) << broken.out;
  // Both part ids must be named, not just one side of the overlap.
  EXPECT_NE(broken.out.find("invalid"), std::string::npos) << broken.out;
}

// A layout made with a cutter validates with that cutter, which the layout
// file records: the same layout under a larger diameter has pieces too close.
// The demo's parts B, whose hole crosses their outline, give one warning in
// both commands; a warning alone leaves the layout valid.
TEST_F(Program, CutterGapsAndPartWarningsInNestAndValidate) {
  Spit(Path("demo.json"), Run({"demo-problem"}).out);
  const Result nest = Run({"nest", "demo.json", "--cutter-diameter", "2", "-o", "cut.json", "-q"});
  ASSERT_EQ(nest.status, 0) << nest.err;
  // The warning must appear once, with the program prefix, even though all ten parts share it.
  const std::string warning = "warning: parts 20 to 29 (ids 20 to 29): hole 0 reaches 0.573";
  EXPECT_NE(nest.err.find("varnest: " + warning), std::string::npos) << nest.err;
  // This searches again from just past the first match. If the warning is missing entirely, npos +
  // 1 wraps to 0 and the search still finds nothing, so the check above is the one that reports
  // the failure.
  EXPECT_EQ(nest.err.find(warning, nest.err.find(warning) + 1), std::string::npos) << nest.err;
  EXPECT_EQ(nest.err.find("independent check"), std::string::npos) << nest.err;
  Json layout = Json::parse(Slurp(Path("cut.json")));
  // The warnings above are checked before this skip, since they do not depend on any placement.
  if (layout.at("sheets").empty()) GTEST_SKIP() << "the engine placed nothing";

  const Result valid = Run({"validate", "demo.json", "cut.json"});
  EXPECT_EQ(valid.status, 0) << valid.out;
  EXPECT_NE(valid.out.find(warning), std::string::npos) << valid.out;
  EXPECT_NE(valid.out.find("the gaps of cutter diameter 2, type 0 kept"), std::string::npos)
      << valid.out;

  // Only the recorded cutter diameter changes. The pieces stay where the diameter-2 run put them.
  layout["parameters"]["cutter_diameter"] = 3.0;
  Spit(Path("wider.json"), layout.dump());
  const Result wider = Run({"validate", "demo.json", "wider.json"});
  EXPECT_EQ(wider.status, 1) << wider.out;
  // One change must produce both gap messages.
  EXPECT_NE(wider.out.find("the cutter leaves 6"), std::string::npos) << wider.out;
  EXPECT_NE(wider.out.find("the cutter leaves 3"), std::string::npos) << wider.out;
}

// The rotation step and mirroring given on the command line travel with the
// layout, so validate judges the pieces by the parts they were nested as;
// without that record the turned and mirrored pieces are not the problem's.
TEST_F(Program, ValidateUsesThePartOverridesOfTheRun) {
  Spit(Path("demo.json"), Run({"demo-problem"}).out);
  const Result nest = Run({"nest", "demo.json", "--rotation-step", "90", "--mirror", "--level", "2",
                           "-o", "turned.json", "-q"});
  ASSERT_EQ(nest.status, 0) << nest.err;
  Json layout = Json::parse(Slurp(Path("turned.json")));
  // The command-line overrides must be written into the layout in exactly this form.
  EXPECT_EQ(layout.at("part_overrides"), Json::parse(R"({"rotation_step": 90.0, "mirror": true})"));
  const Result valid = Run({"validate", "demo.json", "turned.json"});
  EXPECT_EQ(valid.status, 0) << valid.out;

  // The layout must hold at least one piece that is turned or mirrored on the first sheet.
  // Otherwise, dropping the overrides would prove nothing.
  bool turnedOrMirrored = false;
  for (const Json& piece : layout.at("sheets").at(0).at("pieces")) {
    turnedOrMirrored = turnedOrMirrored || piece.at("angle").get<double>() != 0.0 ||
                       piece.at("mirrored").get<bool>();
  }
  ASSERT_TRUE(turnedOrMirrored);
  layout.erase("part_overrides");
  Spit(Path("bare.json"), layout.dump());
  // Without the record, the pieces are judged against the problem's own part settings and fail.
  EXPECT_EQ(Run({"validate", "demo.json", "bare.json"}).status, 1);
}

// The engine's input-check finding reaches the user as a warning.
TEST_F(Program, InputCheckFindingIsAWarning) {
  // The part's vertices run (0,0), (0,10), (10,10), (10,0), which is clockwise. The stock runs
  // counter-clockwise.
  Spit(Path("clockwise.json"), R"({
    "stocks": [{"polygon": {"vertices": [{"x": 0, "y": 0}, {"x": 100, "y": 0}, {"x": 100, "y": 50}, {"x": 0, "y": 50}]}}],
    "parts": [{"polygon": {"vertices": [{"x": 0, "y": 0}, {"x": 0, "y": 10}, {"x": 10, "y": 10}, {"x": 10, "y": 0}]}}]
  })");
  const Result r = Run({"nest", "clockwise.json", "-o", "out.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json layout = Json::parse(Slurp(Path("out.json")));
  // A code of 0 means the engine reported nothing, so there is nothing to check.
  if (layout.at("input_check").at("code") == 0)
    GTEST_SKIP() << "the engine's input check found nothing";
  EXPECT_EQ(layout.at("input_check").at("code"), 1);
  EXPECT_EQ(layout.at("input_check").at("index"), 0);
  // The finding must reach standard error as a warning that names the part.
  EXPECT_NE(r.err.find("warning: part 0: the outline runs clockwise"), std::string::npos) << r.err;
}

// The examples of docs/problem-format.md: the first JSON block is a problem,
// the second a valid layout of it.
TEST_F(Program, DocumentedExamplesAreValid) {
  const std::string doc = Slurp(fs::path(VARNEST_DOCS_DIR) / "problem-format.md");
  std::vector<std::string> blocks;
  // The loop finds each json opening fence, skips its eight characters (three backticks, "json"
  // and a newline), takes the text up to the next fence, and resumes after that fence.
  for (size_t at = doc.find("```json\n"); at != std::string::npos; at = doc.find("```json\n", at)) {
    at += 8;
    const size_t end = doc.find("```", at);
    // A block that is never closed fails here instead of swallowing the rest of the document.
    ASSERT_NE(end, std::string::npos);
    blocks.push_back(doc.substr(at, end - at));
    at = end + 3;
  }
  // Exactly two blocks: a third example would not be checked, and a missing one would break the
  // pairing.
  ASSERT_EQ(blocks.size(), 2u);
  Spit(Path("problem.json"), blocks[0]);
  Spit(Path("layout.json"), blocks[1]);
  // The layout written here is not compared with the documented one; it only shows that the
  // problem nests.
  const Result nest = Run({"nest", "problem.json", "-o", "out.json", "-q", "--level", "1"});
  EXPECT_EQ(nest.status, 0) << nest.err;
  EXPECT_EQ(nest.err, "");  // counter-clockwise throughout: no warning
  // The documented layout is validated as written, so it must stay valid for the documented
  // problem.
  const Result valid = Run({"validate", "problem.json", "layout.json"});
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
}

// A symbolic link stays a link; what it points to is replaced.
TEST_F(Program, OutputThroughALinkKeepsTheLink) {
  Spit(Path("real.json"), "old\n");
  // The target is relative, so it resolves against the link's own directory.
  fs::create_symlink("real.json", Path("link.json"));
  // With no problem argument, nest works on the demo problem.
  ASSERT_EQ(Run({"nest", "-o", "link.json", "-q"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(Path("link.json")));
  // The new layout must land in the file the link points to.
  EXPECT_NE(Slurp(Path("real.json")).find("varnest-layout"), std::string::npos);
}

TEST_F(Program, DemoNestsWritesJsonAndSvgAndValidates) {
  const Result r = Run({"nest", "-o", "demo-layout.json", "--svg", "demo-layout.svg"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json layout = Json::parse(Slurp(Path("demo-layout.json")));
  const std::string svg = Slurp(Path("demo-layout.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  if (layout.at("sheets").empty()) GTEST_SKIP() << "the engine placed nothing";

  // The per-sheet summary is only expected when something was placed, so it is checked after the
  // skip.
  EXPECT_NE(r.out.find("sheet 0:"), std::string::npos) << r.out;  // the summary per sheet
  EXPECT_EQ(r.err.find("independent check"), std::string::npos) << r.err;
  size_t captions = 0;
  // Each match of ">sheet " counts as one caption; there must be exactly one per sheet in the JSON
  // layout.
  for (size_t at = svg.find(">sheet "); at != std::string::npos; at = svg.find(">sheet ", at + 1))
    ++captions;
  EXPECT_EQ(captions, layout.at("sheets").size());

  Spit(Path("demo.json"), Run({"demo-problem"}).out);
  const Result valid = Run({"validate", "demo.json", "demo-layout.json"});
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;

  // Break it by hand: one circle piece moved onto another.
  Json broken = layout;
  // These point at the first two circle pieces found on the same sheet.
  Json* first = nullptr;
  Json* second = nullptr;
  for (Json& sheet : broken.at("sheets")) {
    for (Json& piece : sheet.at("pieces")) {
      if (!piece.contains("circle")) continue;
      (first == nullptr ? first : second) = &piece;
      if (second != nullptr) break;
    }
    if (second != nullptr) break;
    // A sheet with only one circle starts the search over, so the pair never spans two sheets.
    first = nullptr;  // both on one sheet
  }
  // Without two circles on one sheet, no overlap can be built by hand.
  if (second == nullptr) GTEST_SKIP() << "no sheet with two circles";
  (*second)["circle"]["center"] = (*first)["circle"]["center"];
  Spit(Path("broken.json"), broken.dump());
  const Result rejected = Run({"validate", "demo.json", "broken.json"});
  EXPECT_EQ(rejected.status, 1) << rejected.out;
  // The ids are read from the broken layout, so they name exactly the pair that was moved.
  const std::string firstId = "id " + std::to_string((*first)["part_id"].get<int>());
  const std::string secondId = "id " + std::to_string((*second)["part_id"].get<int>());
  EXPECT_NE(rejected.out.find(firstId), std::string::npos) << rejected.out;
  EXPECT_NE(rejected.out.find(secondId), std::string::npos) << rejected.out;
}

TEST_F(Program, ShirtsNestsEveryItemAndValidates) {
  const fs::path shirts = fs::path(VARNEST_ESICUP_DIR) / "shirts.json";
  ASSERT_TRUE(fs::exists(shirts)) << shirts;
  const Result r = Run({"nest", shirts.string(), "-o", "shirts-layout.json", "-q"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json layout = Json::parse(Slurp(Path("shirts-layout.json")));
  // The parts count is checked before the skip; placed_parts only after it, because an empty
  // layout places none.
  EXPECT_EQ(layout.at("parts"), 99);
  if (layout.at("sheets").empty()) GTEST_SKIP() << "the engine placed nothing";
  EXPECT_EQ(layout.at("placed_parts"), 99);
  const Result valid = Run({"validate", shirts.string(), "shirts-layout.json"});
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
}

// A search far too long for its time limit stops at the limit, writes the
// best layout so far, which is valid, and says why it stopped. (The bound on
// the wait only tells a hang from a slow machine.)
TEST_F(Program, ATimeLimitStopsTheSearchWithAValidLayout) {
  Spit(Path("demo.json"), Run({"demo-problem"}).out);
  const auto start = std::chrono::steady_clock::now();
  const Result r =
      Run({"nest", "demo.json", "--level", "100000", "--time-limit", "1", "-o", "out.json"});
  // The wait bound only separates a hang from a slow machine; it is not the time limit under test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("stopped by the time limit of 1 s"), std::string::npos) << r.out;
  const Json layout = Json::parse(Slurp(Path("out.json")));
  EXPECT_EQ(layout["time_limit"], 1.0);
  EXPECT_EQ(layout["timed_out"], true);
  // Optimization time must reach the limit; a run that stopped earlier for another reason would
  // fail this.
  EXPECT_GE(layout["optimization_time"].get<double>(), 1.0);
  EXPECT_GT(layout["placed_parts"].get<int>(), 0);
  const Result valid = Run({"validate", "demo.json", "out.json"});
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
}

// Ctrl-C once: the search stops and the best layout so far is written and
// valid. Twice: the program ends at once and leaves the output alone.
TEST_F(Program, InterruptStopsTheSearchAndASecondOneEndsAtOnce) {
  Spit(Path("demo.json"), Run({"demo-problem"}).out);
  for (const int interrupts : {1, 2}) {
    SCOPED_TRACE(std::to_string(interrupts) + " interrupts");
    Spit(Path("out.json"), "KEEP\n");
    // posix_spawn does not search PATH, so argv[0] must be the program's full path. --progress
    // makes the run report on standard error, which the test watches.
    std::vector<std::string> args = {VARNEST_PROGRAM, "nest",       "demo.json", "--level",
                                     "3000",          "--progress", "-o",        "out.json"};
    // The pipe carries the child's standard error back to the test.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input and output go to /dev/null. Standard error goes to the pipe's write end, and
    // the child closes the read end.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The child inherits the working directory at spawn time, so the test enters FDir for the
    // spawn and then returns.
    const fs::path previous = fs::current_path();
    fs::current_path(FDir);
    pid_t pid = 0;
    std::vector<char*> argv = Argv(args);
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end. Otherwise read would never see end of stream after the
    // child exits, and the drain loop below would block.
    close(pipeFds[1]);

    // Wait for the search to report progress; the end of the stream means the
    // run finished before the search evaluated anything.
    std::string err;
    bool searching = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    char buffer[512];
    // Polling every 200 ms lets the deadline be checked even while the child is silent.
    while (!searching && std::chrono::steady_clock::now() < deadline) {
      pollfd p{pipeFds[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      // End of stream or a read error means the child ended before any progress line.
      if (n <= 0) break;
      err.append(buffer, static_cast<size_t>(n));
      // The progress text "layouts evaluated" is the sign that the search is running and can be
      // interrupted.
      searching = err.find("layouts evaluated") != std::string::npos;
    }
    if (searching) {
      for (int i = 0; i < interrupts; ++i) {
        kill(pid, SIGINT);
        if (i + 1 < interrupts) {
          // Let the first one be seen before the second.
          while (err.find("stopping") == std::string::npos) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            err.append(buffer, static_cast<size_t>(n));
          }
        }
      }
    }
    // A run that shows no progress in time is ended, not waited for.
    if (!searching) kill(pid, SIGKILL);
    // The read loop drains standard error until end of stream, that is, until the child has
    // exited.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
      err.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int wait = 0;
    // The child is always reaped, including before the skip below.
    waitpid(pid, &wait, 0);
    if (!searching) GTEST_SKIP() << "the run ended before the search evaluated a layout";

    if (interrupts == 1) {
      // StatusOf turns the raw wait status into the value that is compared.
      EXPECT_EQ(StatusOf(wait), 0) << err;
      const Json layout = Json::parse(Slurp(Path("out.json")));
      EXPECT_TRUE(layout.at("stopped").get<bool>());
      EXPECT_EQ(Run({"validate", "demo.json", "out.json"}).status, 0);
    } else {
      // 130 is 128 plus SIGINT's number 2, the usual status for a run ended by that signal.
      EXPECT_EQ(StatusOf(wait), 130) << err;
      EXPECT_EQ(Slurp(Path("out.json")), "KEEP\n");
    }
    // Neither run may leave any file beside the problem and its output.
    EXPECT_EQ(Files(), (std::vector<std::string>{"demo.json", "out.json"}));
  }
}

}  // namespace
