/*
 * Builds part warnings and check options for the independent layout check. PartWarnings runs
 * check::HolesOutsidePart on each part entry that has copies. It merges consecutive entries whose
 * findings match one for one into a single line that spans their engine indices and ids.
 * CheckOptionsOf layers the layout's parameters over the problem's, resolves the defaults, and
 * picks either job gaps or a cutter.
 */
#include "cli/run_check.h"

#include "cli/job_gaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnest::cli {

namespace {

// Example: 0.1234567 prints as "0.123457", six significant digits.
std::string Number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A hole that crosses its part's outline, found alike in a run of consecutive
// part entries (the demo problem lists its ten equal parts B one by one).
struct Crossing {
  int32_t hole = -1;
  double depth = 0.0;
  double area = 0.0;
  int32_t firstPart = 0, lastPart = 0;  // engine indices
  int64_t firstId = 0, lastId = 0;      // of those copies
  std::vector<int32_t> holeIds;         // of the hole in each entry

  // Indices and ids are left out so that different entries can match. Doubles are compared
  // exactly, so the findings must be identical.
  bool SameFinding(const Crossing& other) const {
    return hole == other.hole && depth == other.depth && area == other.area;
  }

  // Takes in the same crossing of the next entry.
  void Extend(const Crossing& next) {
    lastPart = next.lastPart;
    lastId = next.lastId;
    // Before it is extended, each crossing holds one hole id, its own entry's.
    holeIds.push_back(next.holeIds.front());
  }

  std::string Text() const {
    const bool one = firstPart == lastPart;
    std::string text =
        one ? "part " + std::to_string(firstPart)
            : "parts " + std::to_string(firstPart) + " to " + std::to_string(lastPart);
    text += firstId == lastId
                ? " (id " + std::to_string(firstId) + ")"
                : " (ids " + std::to_string(firstId) + " to " + std::to_string(lastId) + ")";
    text += ": hole " + std::to_string(hole);
    // The hole id is named only when every merged entry gives that hole the same id.
    if (std::all_of(holeIds.begin(), holeIds.end(),
                    [&](int32_t id) { return id == holeIds.front(); })) {
      text += " (id " + std::to_string(holeIds.front()) + ")";
    }
    return text + " reaches " + Number(depth) + " outside the part's outline (an area of " +
           Number(area) + "); " + (one ? "the part is" : "the parts are") + " nested as given";
  }
};

}  // namespace

std::vector<std::string> PartWarnings(const Problem& problem) {
  std::vector<std::string> out;
  std::vector<Crossing> group;  // the crossings of the entries merged so far
  const auto flush = [&] {
    for (const Crossing& crossing : group) out.push_back(crossing.Text());
    group.clear();
  };
  int32_t first = 0;
  for (const PartEntry& entry : problem.parts) {
    const int32_t count = entry.identity.quantity;
    std::vector<Crossing> entryCrossings;
    const std::vector<check::HoleOutsidePart> holes =
        count > 0 ? check::HolesOutsidePart(entry.shape, entry.holes)
                  : std::vector<check::HoleOutsidePart>{};
    for (const check::HoleOutsidePart& hole : holes) {
      entryCrossings.push_back({hole.hole,
                                hole.depth,
                                hole.area,
                                first,
                                first + count - 1,
                                entry.identity.IdOf(first, 0),
                                entry.identity.IdOf(first, count - 1),
                                {entry.holes[static_cast<size_t>(hole.hole)].id}});
    }
    // Example: entries of 2 and 3 copies, each with hole 0 at the same depth and area, become one
    // line, "parts 0 to 4". An entry with no crossings never continues a group.
    const bool continues =
        !entryCrossings.empty() && entryCrossings.size() == group.size() &&
        std::equal(group.begin(), group.end(), entryCrossings.begin(),
                   [](const Crossing& a, const Crossing& b) { return a.SameFinding(b); });
    if (continues) {
      for (size_t k = 0; k < group.size(); ++k) group[k].Extend(entryCrossings[k]);
    } else {
      flush();
      group = std::move(entryCrossings);
    }
    // `first` advances for every entry, including those with a quantity of 0.
    first += count;
  }
  flush();
  return out;
}

check::CheckOptions CheckOptionsOf(const Problem& problem, const Parameters& layout) {
  Parameters run = problem.parameters;
  run.OverrideWith(layout);
  run = run.Resolved();
  check::CheckOptions options;
  if (run.UsesJobGaps()) {
    // With job gaps, the cutter is given as zero and the clearances come from spacing and margin
    // instead.
    options = check::OptionsForCutter(0.0, 0, *run.resolution, *run.precision);
    options.gaps = JobClearances(*run.spacing, *run.margin);
  } else {
    options = check::OptionsForCutter(*run.cutterDiameter, *run.cutterType, *run.resolution,
                                      *run.precision);
  }
  // runSize becomes the largest finite sheet size among the stocks; infinite sizes are skipped.
  for (const StockEntry& stock : problem.stocks) {
    const double size = check::SheetSize(stock.shape);
    if (std::isfinite(size)) options.runSize = std::max(options.runSize, size);
  }
  return options;
}

}  // namespace varnest::cli
