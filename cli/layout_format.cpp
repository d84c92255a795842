/*
 * Converts a Layout to and from the layout JSON format. WriteLayout builds an ordered document:
 * the format tag and version, the run's parameters and part overrides, timing, the input check,
 * the part counts, the strip summary when there is one, then each sheet with its pieces, which
 * WritePiece writes along with their holes. ReadLayout reverses it. At every level ExpectObject
 * rejects unknown keys, and absent optional keys leave the defaults of Layout, Sheet and
 * PlacedPiece. Doubles pass through Finite on the way out, so a non-finite value is written as 0.
 */
#include "cli/layout_format.h"

#include <cmath>
#include <limits>

#include "cli/problem_format.h"

namespace varnest::cli {

namespace {

// The int32 limits are widened to int64 because JsonNode::Integer takes int64 bounds; reading with
// them keeps every value inside the int32 fields it lands in.
constexpr int64_t kLeastInt = std::numeric_limits<int32_t>::min();
constexpr int64_t kMostInt = std::numeric_limits<int32_t>::max();

// The holes key is left out when a piece has none; ReadPiece treats a missing key as no holes, so
// a layout survives a write and a read unchanged.
OrderedJson WritePiece(const check::PlacedPiece& piece) {
  OrderedJson out = {{"part_index", piece.partIndex},
                     {"part_id", piece.partId},
                     {"angle", piece.angle},
                     {"mirrored", piece.mirrored},
                     {"position", WritePoint(piece.x, piece.y)}};
  // The outline's keys go straight into the piece object, next to part_index and the rest;
  // ReadShapeOf reads them back from that same object, which is why the reader accepts "polygon"
  // and "circle" among a piece's keys.
  WriteShapeInto(out, piece.outline, false);
  if (!piece.holes.empty()) {
    OrderedJson holes = OrderedJson::array();
    for (const check::Hole& hole : piece.holes) {
      OrderedJson item = {{"id", hole.id}, {"nest_inside", hole.nestInside}};
      WriteShapeInto(item, hole.shape, false);
      holes.push_back(std::move(item));
    }
    out["holes"] = std::move(holes);
  }
  return out;
}

// Only part_index (0 or more) and part_id (any int32) are required. A missing angle, mirrored flag
// or position keeps PlacedPiece's defaults.
check::PlacedPiece ReadPiece(const JsonNode& node) {
  node.ExpectObject(
      {"part_index", "part_id", "angle", "mirrored", "position", "polygon", "circle", "holes"});
  check::PlacedPiece piece;
  piece.partIndex = node.At("part_index").Integer(0, kMostInt);
  piece.partId = node.At("part_id").Integer(kLeastInt, kMostInt);
  if (const auto angle = node.Find("angle")) piece.angle = angle->Number();
  if (const auto mirrored = node.Find("mirrored")) piece.mirrored = mirrored->Boolean();
  if (const auto position = node.Find("position")) ReadPoint(*position, piece.x, piece.y);
  piece.outline = ReadShapeOf(node);
  if (const auto holes = node.Find("holes")) {
    // ExpectArray runs again on every pass; a holes value that is not an array fails on the first
    // call, before any item is read.
    for (size_t h = 0; h < holes->ExpectArray(); ++h) {
      const JsonNode item = holes->Item(h);
      item.ExpectObject({"id", "nest_inside", "polygon", "circle"});
      check::Hole hole;
      hole.shape = ReadShapeOf(item);
      if (const auto id = item.Find("id")) hole.id = id->Integer(kLeastInt, kMostInt);
      if (const auto nest = item.Find("nest_inside")) hole.nestInside = nest->Boolean();
      piece.holes.push_back(std::move(hole));
    }
  }
  return piece;
}

// JSON has no NaN; a ratio over a stock without area is written as 0.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

// Key order is fixed by OrderedJson insertion, so the same layout always gives the same text.
OrderedJson WriteLayout(const Layout& layout) {
  OrderedJson out = {{"format", kLayoutFormat}, {"version", kFormatVersion}};
  // An empty problem name is left out rather than written as "", and the reader then keeps the
  // empty default.
  if (!layout.problemName.empty()) out["problem"] = layout.problemName;
  out["parameters"] = WriteParameters(layout.parameters);
  // The overrides object is written only when the command line set something, and mirror only as
  // true, since false is what an absent key reads back as.
  if (!layout.partOverrides.Empty()) {
    OrderedJson overrides = OrderedJson::object();
    if (layout.partOverrides.rotationStep) {
      overrides["rotation_step"] = *layout.partOverrides.rotationStep;
    }
    if (layout.partOverrides.mirror) overrides["mirror"] = true;
    out["part_overrides"] = std::move(overrides);
  }
  out["optimization_time"] = Finite(layout.optimizationTime);
  out["stopped"] = layout.stopped;
  // time_limit and timed_out appear together only for a search that had a limit; the reader takes
  // each one on its own.
  if (layout.timeLimit) {
    out["time_limit"] = Finite(*layout.timeLimit);
    out["timed_out"] = layout.timedOut;
  }
  // The three input-check numbers are always written; when the object is present, the reader
  // requires all three.
  out["input_check"] = {{"code", layout.errorCode},
                        {"index", layout.errorIndex},
                        {"sub_index", layout.errorSubIndex}};
  out["parts"] = layout.parts;
  out["placed_parts"] = layout.placedParts;
  if (layout.strip) {
    const StripSummary& strip = *layout.strip;
    out["strip"] = {{"height", Finite(strip.height)},
                    {"length", Finite(strip.length)},
                    {"density", Finite(strip.density)},
                    {"runs", strip.runs},
                    {"seconds", Finite(strip.seconds)}};
  }
  OrderedJson sheets = OrderedJson::array();
  for (const check::Sheet& sheet : layout.sheets) {
    OrderedJson pieces = OrderedJson::array();
    for (const check::PlacedPiece& piece : sheet.pieces) pieces.push_back(WritePiece(piece));
    sheets.push_back({{"stock_index", sheet.stock.index},
                      {"stock_id", sheet.stock.id},
                      {"utilization", Finite(sheet.utilization)},
                      {"pieces", std::move(pieces)}});
  }
  out["sheets"] = std::move(sheets);
  return out;
}

// Only sheets is required at the top level; every other key may be absent.
Layout ReadLayout(const Json& document, const std::string& file) {
  const JsonNode root(document, "", file);
  root.ExpectObject({"format", "version", "problem", "parameters", "part_overrides",
                     "optimization_time", "stopped", "time_limit", "timed_out", "input_check",
                     "parts", "placed_parts", "strip", "sheets"});
  // The format key may be left out, but if it is given it must match kLayoutFormat exactly;
  // otherwise the message reads expected "<format>", found the string given.
  if (const auto format = root.Find("format"); format && format->String() != kLayoutFormat) {
    format->Expected(std::string("\"") + kLayoutFormat + "\"");
  }
  // With least and most both kFormatVersion, any other integer fails. The value itself is not
  // kept.
  if (const auto version = root.Find("version")) version->Integer(kFormatVersion, kFormatVersion);
  Layout layout;
  if (const auto name = root.Find("problem")) layout.problemName = name->String();
  if (const auto parameters = root.Find("parameters"))
    layout.parameters = ReadParameters(*parameters);
  if (const auto overrides = root.Find("part_overrides")) {
    overrides->ExpectObject({"rotation_step", "mirror"});
    if (const auto step = overrides->Find("rotation_step")) {
      // This is the same 0 to 360 range that the --rotation-step flag checks.
      layout.partOverrides.rotationStep = step->Number(0.0, 360.0, "a number from 0 to 360");
    }
    if (const auto mirror = overrides->Find("mirror")) {
      layout.partOverrides.mirror = mirror->Boolean();
    }
  }
  if (const auto time = root.Find("optimization_time")) layout.optimizationTime = time->Number();
  if (const auto stopped = root.Find("stopped")) layout.stopped = stopped->Boolean();
  if (const auto limit = root.Find("time_limit")) {
    layout.timeLimit = limit->Number(0.0, 1e9, "a number of seconds from 0 to 1e9");
  }
  if (const auto timedOut = root.Find("timed_out")) layout.timedOut = timedOut->Boolean();
  if (const auto check = root.Find("input_check")) {
    check->ExpectObject({"code", "index", "sub_index"});
    layout.errorCode = check->At("code").Integer(kLeastInt, kMostInt);
    layout.errorIndex = check->At("index").Integer(kLeastInt, kMostInt);
    layout.errorSubIndex = check->At("sub_index").Integer(kLeastInt, kMostInt);
  }
  if (const auto parts = root.Find("parts")) layout.parts = parts->Integer(0, kMostInt);
  if (const auto placed = root.Find("placed_parts"))
    layout.placedParts = placed->Integer(0, kMostInt);
  if (const auto strip = root.Find("strip")) {
    strip->ExpectObject({"height", "length", "density", "runs", "seconds"});
    StripSummary summary;
    summary.height = strip->At("height").Number();
    summary.length = strip->At("length").Number();
    summary.density = strip->At("density").Number();
    summary.runs = strip->At("runs").Integer(0, kMostInt);
    summary.seconds = strip->At("seconds").Number();
    layout.strip = summary;
  }
  // An empty sheets array is valid and gives a layout with no sheets. Within a sheet, stock_index
  // and pieces are required, while stock_id and utilization are optional.
  const JsonNode sheets = root.At("sheets");
  for (size_t s = 0; s < sheets.ExpectArray(); ++s) {
    const JsonNode item = sheets.Item(s);
    item.ExpectObject({"stock_index", "stock_id", "utilization", "pieces"});
    check::Sheet sheet;
    sheet.stock.index = item.At("stock_index").Integer(0, kMostInt);
    if (const auto id = item.Find("stock_id")) sheet.stock.id = id->Integer(kLeastInt, kMostInt);
    if (const auto used = item.Find("utilization")) sheet.utilization = used->Number();
    const JsonNode pieces = item.At("pieces");
    for (size_t p = 0; p < pieces.ExpectArray(); ++p)
      sheet.pieces.push_back(ReadPiece(pieces.Item(p)));
    layout.sheets.push_back(std::move(sheet));
  }
  return layout;
}

}  // namespace varnest::cli
