/*
 * Reads and writes the program's own JSON problem document. ReadProblemFile and ReadProblemText
 * parse text and pass it to ReadAnyProblem, which sends ESICUP-looking documents to ReadEsicup and
 * everything else to ReadProblem. ReadProblem reads the header and parameters, then every stock
 * and every part entry: its identity, shape and holes. It rejects bad values through the node's
 * Fail and Expected calls. Copies are numbered by one running engine index across entries, so each
 * entry is checked against the total of the entries before it. Unlimited stocks get their count
 * only after all part copies are known. WriteProblem emits the same keys back.
 */
#include "cli/problem_format.h"

#include <limits>

#include "cli/esicup.h"
#include "cli/input_error.h"
#include "varnest/model/run_limits.h"

namespace varnest::cli {

namespace {

// The 32-bit bounds are held as int64_t so that sums of quantities and computed ids can be
// compared with them without overflowing first.
constexpr int64_t kLeastInt = std::numeric_limits<int32_t>::min();
constexpr int64_t kMostInt = std::numeric_limits<int32_t>::max();
// Upper bound for numbers that only need a lower bound.
constexpr double kHuge = std::numeric_limits<double>::max();

// Both keys are optional. A format that is present must equal kProblemFormat, and a version that
// is present must be exactly kFormatVersion, the range being from that value to itself.
void ReadHeader(const JsonNode& root) {
  if (const auto format = root.Find("format"); format && format->String() != kProblemFormat) {
    format->Expected(std::string("\"") + kProblemFormat + "\"");
  }
  if (const auto version = root.Find("version")) version->Integer(kFormatVersion, kFormatVersion);
}

constexpr const char* kUnlimited = "unlimited";

// The string "unlimited" is accepted only when mayBeUnlimited is set, which is the case for
// stocks. A part's quantity is read only as an integer from 0 to kMostCopies.
Identity ReadIdentity(const JsonNode& entry, bool mayBeUnlimited) {
  Identity identity;
  if (const auto id = entry.Find("id")) identity.id = id->Integer(kLeastInt, kMostInt);
  if (const auto step = entry.Find("id_step")) identity.idStep = step->Integer(kLeastInt, kMostInt);
  if (const auto quantity = entry.Find("quantity")) {
    if (mayBeUnlimited && quantity->Value().is_string()) {
      if (quantity->String() != kUnlimited) {
        quantity->Expected("a whole number from 0 to " + std::to_string(kMostCopies) +
                           " or \"unlimited\"");
      }
      // The quantity is left as it is here; ReadProblem sets it once the part copies are counted.
      identity.unlimited = true;
    } else {
      identity.quantity = quantity->Integer(0, kMostCopies);
    }
  }
  return identity;
}

// The copies' ids and the total count must stay 32-bit; checked once the
// entry's first engine index is known.
void CheckCopies(const JsonNode& entry, const Identity& identity, int64_t first, const char* what) {
  if (first + identity.quantity > kMostCopies) {
    entry.Fail(std::string("more than ") + std::to_string(kMostCopies) + " " + what +
               " in all once quantities are expanded");
  }
  if (identity.quantity == 0) return;
  // The cast fits because the test above keeps first + quantity at or below kMostCopies.
  const int32_t index = static_cast<int32_t>(first);
  // Only the first and the last copy are tested. With a quantity of 1, both are copy 0.
  for (const int32_t copy : {0, identity.quantity - 1}) {
    const int64_t id = identity.IdOf(index, copy);
    if (id < kLeastInt || id > kMostInt) {
      entry.Fail("the id of copy " + std::to_string(copy) + " (" + std::to_string(id) +
                 ") is not a 32-bit integer");
    }
  }
}

// partHoles selects the allowed keys: part holes may carry nest_inside, stock holes may carry
// value. A missing "holes" list gives no holes.
std::vector<check::Hole> ReadHoles(const JsonNode& owner, bool partHoles) {
  std::vector<check::Hole> holes;
  const std::optional<JsonNode> list = owner.Find("holes");
  if (!list) return holes;
  for (size_t h = 0; h < list->ExpectArray(); ++h) {
    const JsonNode item = list->Item(h);
    if (partHoles) {
      item.ExpectObject({"polygon", "circle", "nest_inside", "id"});
    } else {
      item.ExpectObject({"polygon", "circle", "value", "id"});
    }
    check::Hole hole;
    hole.shape = ReadShapeOf(item);
    if (partHoles) hole.nestInside = item.Has("nest_inside") && item.At("nest_inside").Boolean();
    if (!partHoles && item.Has("value")) hole.value = item.At("value").Number();
    // A hole without an id takes its position h in the list.
    hole.id = item.Has("id") ? item.At("id").Integer(kLeastInt, kMostInt) : static_cast<int32_t>(h);
    holes.push_back(std::move(hole));
  }
  return holes;
}

// An empty array is rejected even though the key itself is present.
void ExpectEntries(const JsonNode& list, const char* what) {
  if (list.ExpectArray() == 0)
    list.Fail(std::string("expected at least one ") + what + ", found none");
}

// Entries can all be present yet still fail here when their quantities add up to 0.
void ExpectSomeCopies(const JsonNode& list, int64_t copies, const char* what) {
  if (copies == 0) list.Fail(std::string("every ") + what + " has quantity 0: nothing to nest");
}

void WriteIdentity(OrderedJson& out, const Identity& identity) {
  if (identity.id) out["id"] = *identity.id;
  if (identity.idStep) out["id_step"] = *identity.idStep;
  // Unlimited is written back as the string, not as the expanded count, so re-reading the file
  // makes the stock unlimited again.
  if (identity.unlimited) {
    out["quantity"] = kUnlimited;
  } else {
    out["quantity"] = identity.quantity;
  }
}

OrderedJson WriteHoles(const std::vector<check::Hole>& holes, bool partHoles) {
  OrderedJson out = OrderedJson::array();
  for (const check::Hole& hole : holes) {
    // Ids are always written, so holes that were read with positional ids come back with explicit
    // ones.
    OrderedJson item = {{"id", hole.id}};
    if (partHoles) {
      item["nest_inside"] = hole.nestInside;
    } else {
      item["value"] = hole.value;
    }
    WriteShapeInto(item, hole.shape);
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace

// Every key is optional, and a key that is absent leaves its field unset.
Parameters ReadParameters(const JsonNode& node) {
  node.ExpectObject({"resolution", "precision", "cutter_diameter", "cutter_type", "rotation_center",
                     "seed", "level", "corner", "direction", "spacing", "margin", "improve"});
  Parameters p;
  if (const auto v = node.Find("resolution")) {
    // A lower bound of the smallest positive double rejects 0 while accepting any positive
    // resolution.
    p.resolution = v->Number(std::numeric_limits<double>::min(), kHuge, "a number greater than 0");
  }
  if (const auto v = node.Find("precision"))
    p.precision = v->Number(0.0, kHuge, "a number of at least 0");
  if (const auto v = node.Find("cutter_diameter")) {
    p.cutterDiameter = v->Number(0.0, kHuge, "a number of at least 0");
  }
  if (const auto v = node.Find("cutter_type")) p.cutterType = v->Integer(0, 1);
  if (const auto v = node.Find("rotation_center")) p.rotationCenter = v->Integer(0, 2);
  if (const auto v = node.Find("seed")) p.seed = v->Integer(kLeastInt, kMostInt);
  if (const auto v = node.Find("level")) p.level = v->Integer(1, kMaxOptimizationLevel);
  if (const auto v = node.Find("corner")) p.corner = v->Integer(0, 3);
  if (const auto v = node.Find("direction")) p.direction = v->Integer(0, 1);
  if (const auto v = node.Find("improve")) p.improve = v->Integer(0, kMaxImprovementMoves);
  // Spacing and margin share this loop, and the first letter of the key picks the field. The
  // cutter keys were read above, so the conflict is found whatever their order in the file.
  for (const char* key : {"spacing", "margin"}) {
    const auto v = node.Find(key);
    if (!v) continue;
    (key[0] == 's' ? p.spacing : p.margin) = v->Number(0.0, kHuge, "a number of at least 0");
    if (p.UsesCutter()) {
      v->Fail(std::string(key) +
              " cannot be combined with cutter_diameter or cutter_type: give the gaps a job "
              "needs (spacing, margin) or the engine's cutter, not both");
    }
  }
  return p;
}

// "stocks" and "parts" are required through At; every other top-level key is optional.
Problem ReadProblem(const Json& document, const std::string& file) {
  const JsonNode root(document, "", file);
  root.ExpectObject({"format", "version", "name", "parameters", "stocks", "parts"});
  ReadHeader(root);
  Problem problem;
  if (const auto name = root.Find("name")) problem.name = name->String();
  if (const auto parameters = root.Find("parameters"))
    problem.parameters = ReadParameters(*parameters);

  const JsonNode stocks = root.At("stocks");
  ExpectEntries(stocks, "stock");
  int64_t stockCopies = 0;
  for (size_t s = 0; s < stocks.ExpectArray(); ++s) {
    const JsonNode item = stocks.Item(s);
    item.ExpectObject(
        {"id", "id_step", "quantity", "priority", "margin", "polygon", "circle", "holes"});
    StockEntry stock;
    stock.shape = ReadShapeOf(item);
    stock.holes = ReadHoles(item, false);
    if (const auto margin = item.Find("margin"))
      stock.margin = margin->Number(0.0, kHuge, "a number of at least 0");
    if (const auto priority = item.Find("priority"))
      stock.priority = priority->Integer(kLeastInt, kMostInt);
    stock.identity = ReadIdentity(item, true);
    // The entry is checked with the copies counted so far, before its own quantity is added.
    CheckCopies(item, stock.identity, stockCopies, "stocks");
    stockCopies += stock.identity.quantity;
    problem.stocks.push_back(std::move(stock));
  }
  ExpectSomeCopies(stocks, stockCopies, "stock");

  const JsonNode parts = root.At("parts");
  ExpectEntries(parts, "part");
  int64_t partCopies = 0;
  for (size_t p = 0; p < parts.ExpectArray(); ++p) {
    const JsonNode item = parts.Item(p);
    item.ExpectObject({"id", "id_step", "quantity", "priority", "rotation_step", "rotation_center",
                       "mirror", "polygon", "circle", "holes"});
    PartEntry part;
    part.shape = ReadShapeOf(item);
    part.holes = ReadHoles(item, true);
    if (const auto step = item.Find("rotation_step")) {
      part.rotationStep = step->Number(0.0, 360.0, "a rotation step from 0 to 360 degrees");
    }
    if (const auto centre = item.Find("rotation_center")) {
      ReadPoint(*centre, part.rotationCenterX, part.rotationCenterY);
    }
    if (const auto mirror = item.Find("mirror")) part.mirror = mirror->Boolean();
    if (const auto priority = item.Find("priority"))
      part.priority = priority->Integer(kLeastInt, kMostInt);
    part.identity = ReadIdentity(item, false);
    CheckCopies(item, part.identity, partCopies, "parts");
    partCopies += part.identity.quantity;
    problem.parts.push_back(std::move(part));
  }
  ExpectSomeCopies(parts, partCopies, "part");

  // An unlimited stock has one copy per part copy, as many sheets as the
  // search can use; the copies' ids and count are checked again with them.
  int64_t first = 0;
  for (size_t s = 0; s < problem.stocks.size(); ++s) {
    Identity& identity = problem.stocks[s].identity;
    if (identity.unlimited) {
      identity.quantity = static_cast<int32_t>(std::max<int64_t>(partCopies, 1));
      CheckCopies(stocks.Item(s), identity, first, "stocks");
    }
    first += identity.quantity;
  }
  return problem;
}

// Only the ESICUP path appends anything to `notes`.
Problem ReadAnyProblem(const Json& document, const std::string& file,
                       std::vector<std::string>& notes) {
  if (LooksLikeEsicup(document)) return ReadEsicup(document, file, notes);
  return ReadProblem(document, file);
}

Problem ReadProblemFile(const std::string& path, std::vector<std::string>& notes) {
  return ReadProblemText(ReadTextFile(path), InputName(path), notes);
}

Problem ReadProblemText(const std::string& text, const std::string& file,
                        std::vector<std::string>& notes) {
  return ReadAnyProblem(ParseJson(text, file), file, notes);
}

// Only parameters that are set are written, so unset ones stay unset when the file is read again.
OrderedJson WriteParameters(const Parameters& p) {
  OrderedJson out = OrderedJson::object();
  if (p.resolution) out["resolution"] = *p.resolution;
  if (p.precision) out["precision"] = *p.precision;
  if (p.cutterDiameter) out["cutter_diameter"] = *p.cutterDiameter;
  if (p.cutterType) out["cutter_type"] = *p.cutterType;
  if (p.rotationCenter) out["rotation_center"] = *p.rotationCenter;
  if (p.seed) out["seed"] = *p.seed;
  if (p.level) out["level"] = *p.level;
  if (p.corner) out["corner"] = *p.corner;
  if (p.direction) out["direction"] = *p.direction;
  if (p.spacing) out["spacing"] = *p.spacing;
  if (p.margin) out["margin"] = *p.margin;
  if (p.improve) out["improve"] = *p.improve;
  return out;
}

// The name is left out when empty. Priority, margin, rotation and mirror are always written, even
// at their default values.
OrderedJson WriteProblem(const Problem& problem) {
  OrderedJson out = {{"format", kProblemFormat}, {"version", kFormatVersion}};
  if (!problem.name.empty()) out["name"] = problem.name;
  out["parameters"] = WriteParameters(problem.parameters);
  OrderedJson stocks = OrderedJson::array();
  for (const StockEntry& stock : problem.stocks) {
    OrderedJson item = OrderedJson::object();
    WriteIdentity(item, stock.identity);
    item["priority"] = stock.priority;
    item["margin"] = stock.margin;
    WriteShapeInto(item, stock.shape);
    if (!stock.holes.empty()) item["holes"] = WriteHoles(stock.holes, false);
    stocks.push_back(std::move(item));
  }
  out["stocks"] = std::move(stocks);
  OrderedJson parts = OrderedJson::array();
  for (const PartEntry& part : problem.parts) {
    OrderedJson item = OrderedJson::object();
    WriteIdentity(item, part.identity);
    item["priority"] = part.priority;
    item["rotation_step"] = part.rotationStep;
    item["rotation_center"] = WritePoint(part.rotationCenterX, part.rotationCenterY);
    item["mirror"] = part.mirror;
    WriteShapeInto(item, part.shape);
    if (!part.holes.empty()) item["holes"] = WriteHoles(part.holes, true);
    parts.push_back(std::move(item));
  }
  out["parts"] = std::move(parts);
  return out;
}

}  // namespace varnest::cli
