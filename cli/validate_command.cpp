/*
 * ValidateLayout works in two passes. The first walks each sheet and piece and checks that indices
 * fall within the expanded stock and part copies, that each stock and each part is used once, and
 * that ids, shape, angle and mirroring match. Along the way it rebuilds every sheet from the
 * problem's own stock outline, margin, defects and hole flags. The second pass runs the geometric
 * sheet check on those rebuilt sheets. ValidationSummary turns the collected faults into the
 * closing line, and RunValidateCommand ties reading, overriding, printing and the exit status
 * together. The bookkeeping faults come out in sheet and piece order, followed by all geometric
 * findings.
 */
#include "cli/validate_command.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "check/flatten.h"
#include "check/layout_check.h"
#include "cli/exit_status.h"
#include "cli/input_error.h"
#include "cli/json_reader.h"
#include "cli/layout_format.h"
#include "cli/problem_format.h"
#include "cli/run_check.h"

namespace varnest::cli {

namespace {

// Rotating, mirroring and moving keep areas up to rounding.
constexpr double kRelativeAreaTolerance = 1e-6;
// An angle is a multiple of the step when the quotient is this close to a
// whole number.
constexpr double kMultipleTolerance = 1e-9;

// Builds the names that open every fault line, for example "sheet 2: piece 0 (part 5, id 17)".
std::string Sheet(size_t s) { return "sheet " + std::to_string(s); }
std::string PieceOf(size_t s, size_t p, const check::PlacedPiece& piece) {
  return Sheet(s) + ": piece " + std::to_string(p) + " (part " + std::to_string(piece.partIndex) +
         ", id " + std::to_string(piece.partId) + ")";
}

// Absolute areas are compared, so a mirrored piece, whose winding is reversed, still matches. The
// tolerance is relative to the larger area: 100 and 100.00005 differ by 5e-5, which is within 1e-6
// * 100.00005 ≈ 1e-4, so they count as the same.
bool SameArea(const check::Shape& a, const check::Shape& b) {
  const double x = std::fabs(check::ExactArea(a)), y = std::fabs(check::ExactArea(b));
  return std::fabs(x - y) <= kRelativeAreaTolerance * std::max(x, y);
}

std::string Text(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The angles a part may take: multiples 0 .. trunc(360 / step) - 1 of its
// step, or only 0 without a step.
bool AllowedAngle(double angle, double step) {
  // The negated comparison also sends a NaN step here, so a part without a usable step allows only
  // an angle within 1e-9 of zero.
  if (!(step > 0.0)) return std::fabs(angle) <= kMultipleTolerance;
  const double k = angle / step;
  const double whole = std::round(k);
  // With step 90 there are 4 turns: 270 gives k = 3 and is allowed, 360 gives k = 4 and is
  // rejected, and -90 gives a whole of -1 and is rejected. With step 135, trunc(2.67) = 2, so only
  // 0 and 135 are allowed.
  const double turns = std::trunc(360.0 / step);
  // The tolerance grows with |k| so that large quotients are not rejected for rounding noise. For
  // example, 90.0000000001 / 45 is within 1e-9 * 2 of 2.
  return std::fabs(k - whole) <= kMultipleTolerance * std::max(1.0, std::fabs(k)) && whole >= 0 &&
         whole < turns;
}

// Appends one line per mismatch between a placed piece and the part it claims to be, and never
// stops at the first one, except on a kind mismatch.
void CheckPieceAgainstPart(size_t s, size_t p, const check::PlacedPiece& piece,
                           const PartEntry& part, int32_t partId, std::vector<std::string>& out) {
  const std::string name = PieceOf(s, p, piece);
  if (piece.partId != partId) {
    out.push_back(name + ": the problem gives part " + std::to_string(piece.partIndex) + " id " +
                  std::to_string(partId));
  }
  if (piece.outline.IsCircle() != part.shape.IsCircle()) {
    out.push_back(name + ": the piece is a " + (piece.outline.IsCircle() ? "circle" : "polygon") +
                  " but its part is a " + (part.shape.IsCircle() ? "circle" : "polygon"));
    // Once circle and polygon disagree, the vertex, area, hole, angle and mirror checks below are
    // all skipped for this piece.
    return;
  }
  // Vertex counts matter only for polygons. The area is compared only when the counts agree, so an
  // outline gives at most one shape fault.
  if (!part.shape.IsCircle() && piece.outline.vertices.size() != part.shape.vertices.size()) {
    out.push_back(name + ": the piece has " + std::to_string(piece.outline.vertices.size()) +
                  " vertices, its part " + std::to_string(part.shape.vertices.size()));
  } else if (!SameArea(piece.outline, part.shape)) {
    out.push_back(name + ": the piece's area is " +
                  Text(std::fabs(check::ExactArea(piece.outline))) + ", its part's " +
                  Text(std::fabs(check::ExactArea(part.shape))));
  }
  // Holes are paired by their position in the lists and are compared only when the counts agree.
  // Each differing hole adds its own line.
  if (piece.holes.size() != part.holes.size()) {
    out.push_back(name + ": the piece has " + std::to_string(piece.holes.size()) +
                  " holes, its part " + std::to_string(part.holes.size()));
  } else {
    for (size_t h = 0; h < piece.holes.size(); ++h) {
      const check::Shape& placed = piece.holes[h].shape;
      const check::Shape& defined = part.holes[h].shape;
      if (placed.IsCircle() != defined.IsCircle() || !SameArea(placed, defined)) {
        out.push_back(name + ": hole " + std::to_string(h) + " differs from the part's hole");
      }
    }
  }
  if (!AllowedAngle(piece.angle, part.rotationStep)) {
    out.push_back(name + ": angle " + Text(piece.angle) +
                  " is not a rotation its part allows (step " + Text(part.rotationStep) + ")");
  }
  if (piece.mirrored && !part.mirror) out.push_back(name + ": mirrored, but its part may not be");
}

}  // namespace

// The stocks and parts are expanded into one Copy per index, so a layout's stock or part index
// addresses a single copy, and that copy's entry leads back to the problem's definition.
std::vector<std::string> ValidateLayout(const Problem& problem, const Layout& layout) {
  std::vector<std::string> out;
  const std::vector<Copy> stocks = ExpandStocks(problem);
  const std::vector<Copy> parts = ExpandParts(problem);
  std::map<int32_t, size_t> stockUsedBy;
  std::map<int32_t, std::string> partPlacedBy;
  std::vector<check::Sheet> rebuilt;  // sheets with the problem's stocks, for the geometric check
  std::vector<size_t> rebuiltFrom;

  for (size_t s = 0; s < layout.sheets.size(); ++s) {
    const check::Sheet& sheet = layout.sheets[s];
    const int32_t stockIndex = sheet.stock.index;
    // A sheet with an unknown stock is left out of the geometric pass entirely, and its pieces are
    // neither checked nor recorded as placed.
    if (stockIndex < 0 || static_cast<size_t>(stockIndex) >= stocks.size()) {
      out.push_back(Sheet(s) + ": stock " + std::to_string(stockIndex) +
                    " does not exist (the problem has " + std::to_string(stocks.size()) + ")");
      continue;
    }
    // A stock used twice is reported, but the sheet is still checked in full.
    if (const auto used = stockUsedBy.find(stockIndex); used != stockUsedBy.end()) {
      out.push_back(Sheet(s) + ": stock " + std::to_string(stockIndex) + " is already used by " +
                    Sheet(used->second));
    }
    // emplace leaves an existing key unchanged, so later duplicates are always reported against
    // the first sheet that used the stock.
    stockUsedBy.emplace(stockIndex, s);
    const Copy& stockCopy = stocks[static_cast<size_t>(stockIndex)];
    if (sheet.stock.id != stockCopy.id) {
      out.push_back(Sheet(s) + ": the problem gives stock " + std::to_string(stockIndex) + " id " +
                    std::to_string(stockCopy.id) + ", the layout " +
                    std::to_string(sheet.stock.id));
    }
    const StockEntry& stockEntry = problem.stocks[stockCopy.entry];
    // The geometric check uses the problem's outline, margin and defects, not the stock recorded
    // in the layout. A layout that carried a different stock outline therefore cannot pass on that
    // outline.
    check::Sheet checked;
    checked.stock.index = stockIndex;
    checked.stock.id = stockCopy.id;
    checked.stock.outline = stockEntry.shape;
    checked.stock.margin = stockEntry.margin;
    checked.stock.defects = stockEntry.holes;

    for (size_t p = 0; p < sheet.pieces.size(); ++p) {
      // The piece is taken as a copy so that its hole flags can be overwritten below without
      // changing the layout.
      check::PlacedPiece piece = sheet.pieces[p];
      const std::string name = PieceOf(s, p, piece);
      if (piece.partIndex < 0 || static_cast<size_t>(piece.partIndex) >= parts.size()) {
        out.push_back(name + ": part " + std::to_string(piece.partIndex) +
                      " does not exist (the problem has " + std::to_string(parts.size()) + ")");
        // Still checked for overlaps, so that pieces keep their numbers.
        checked.pieces.push_back(std::move(piece));
        continue;
      }
      // The first placement stays recorded, so every repeat names the same earlier piece.
      if (const auto placed = partPlacedBy.find(piece.partIndex); placed != partPlacedBy.end()) {
        out.push_back(name + ": the part is already placed as " + placed->second);
      }
      partPlacedBy.emplace(piece.partIndex, Sheet(s) + " piece " + std::to_string(p));
      const Copy& partCopy = parts[static_cast<size_t>(piece.partIndex)];
      const PartEntry& part = problem.parts[partCopy.entry];
      CheckPieceAgainstPart(s, p, piece, part, partCopy.id, out);
      // Whether a hole may receive pieces is the problem's to say.
      for (size_t h = 0; h < piece.holes.size() && h < part.holes.size(); ++h) {
        piece.holes[h].nestInside = part.holes[h].nestInside;
      }
      checked.pieces.push_back(std::move(piece));
    }
    rebuilt.push_back(std::move(checked));
    rebuiltFrom.push_back(s);
  }

  // The gaps to check come from the problem together with the parameters recorded in the layout.
  const check::CheckOptions options = CheckOptionsOf(problem, layout.parameters);
  for (size_t i = 0; i < rebuilt.size(); ++i) {
    // The layout's own sheet index is passed on so that findings keep their sheet numbers even
    // when sheets were dropped. If sheet 0 has a bad stock, rebuilt[0] is sheet 1 and is reported
    // as sheet 1.
    const int32_t sheetIndex = static_cast<int32_t>(rebuiltFrom[i]);
    for (const check::Finding& finding : check::CheckSheet(rebuilt[i], sheetIndex, options)) {
      out.push_back(check::Describe(finding, rebuilt[i]));
    }
  }
  return out;
}

// This gives "invalid: 1 finding" or "invalid: 3 findings". A valid layout gets counts plus the
// gaps that were kept, where explicit gaps take precedence over a cutter diameter, and with
// neither, the clause is omitted.
std::string ValidationSummary(const Problem& problem, const Layout& layout,
                              const std::vector<std::string>& faults) {
  if (!faults.empty()) {
    return "invalid: " + std::to_string(faults.size()) + " finding" +
           (faults.size() == 1 ? "" : "s");
  }
  size_t pieces = 0;
  for (const check::Sheet& sheet : layout.sheets) pieces += sheet.pieces.size();
  const check::CheckOptions options = CheckOptionsOf(problem, layout.parameters);
  std::string gaps;
  if (options.gaps) {
    gaps = "; spacing " + Text(options.gaps->betweenPieces) + " and margin " +
           Text(options.gaps->toStockEdge) + " kept";
  } else if (options.cutterDiameter > 0.0) {
    gaps = "; the gaps of cutter diameter " + Text(options.cutterDiameter) + ", type " +
           std::to_string(options.cutterType) + " kept";
  }
  return "valid: " + std::to_string(layout.sheets.size()) + " sheet" +
         (layout.sheets.size() == 1 ? "" : "s") + ", " + std::to_string(pieces) +
         " pieces; no overlap, every piece inside its stock and clear of defects" + gaps;
}

int RunValidateCommand(const std::string& problemPath, const std::string& layoutPath) {
  std::vector<std::string> notes;
  // The problem is not const because the layout's part overrides are written into it.
  Problem problem = ReadProblemFile(problemPath, notes);
  const std::string layoutFile = InputName(layoutPath);
  // The layout file's display name is passed to both the parser and the reader so that their
  // errors name the file.
  const Layout layout = ReadLayout(ParseJson(ReadTextFile(layoutPath), layoutFile), layoutFile);
  // The layout is judged by the parts it was nested with.
  layout.partOverrides.ApplyTo(problem);
  for (const std::string& warning : PartWarnings(problem)) {
    std::printf("warning: %s\n", warning.c_str());
  }
  const std::vector<std::string> faults = ValidateLayout(problem, layout);
  for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
  std::printf("%s\n", ValidationSummary(problem, layout, faults).c_str());
  return faults.empty() ? kExitOk : kExitInvalid;
}

}  // namespace varnest::cli
