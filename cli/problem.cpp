/*
 * Merges, resolves and expands a problem for a run. OverrideWith lays user parameters over the
 * file's, and Resolved fills whatever is still absent from a default-constructed engine. Expand
 * and IdOf turn entries into engine-indexed copies with ids. Override and CountUnlimitedStocks
 * adjust parts and stocks before a run.
 */
#include "cli/problem.h"

#include <algorithm>

#include "varnest/engine/varnest2d.h"

namespace varnest::cli {

namespace {

template <typename T>
void Take(std::optional<T>& to, const std::optional<T>& from) {
  // An absent value in `from` leaves `to` as it was, so only given values replace.
  if (from) to = from;
}

template <typename Entry>
std::vector<Copy> Expand(const std::vector<Entry>& entries) {
  std::vector<Copy> copies;
  for (size_t e = 0; e < entries.size(); ++e) {
    const Identity& identity = entries[e].identity;
    // The entry's first copy takes the engine index after all earlier copies. Entries of quantity
    // 2 and 3 give the second entry first 2 and indices 2, 3, 4. A quantity of 0 or less adds no
    // copies.
    const int32_t first = static_cast<int32_t>(copies.size());
    for (int32_t k = 0; k < identity.quantity; ++k) {
      copies.push_back({e, static_cast<int32_t>(identity.IdOf(first, k))});
    }
  }
  return copies;
}

}  // namespace

void Parameters::OverrideWith(const Parameters& other) {
  // The resets come before the Take calls, so that gaps from `other` drop this cutter, while any
  // cutter values `other` itself sets are still taken afterwards.
  if (other.UsesJobGaps()) {
    cutterDiameter.reset();
    cutterType.reset();
  }
  if (other.UsesCutter()) {
    spacing.reset();
    margin.reset();
  }
  Take(spacing, other.spacing);
  Take(margin, other.margin);
  Take(resolution, other.resolution);
  Take(precision, other.precision);
  Take(cutterDiameter, other.cutterDiameter);
  Take(cutterType, other.cutterType);
  Take(rotationCenter, other.rotationCenter);
  Take(seed, other.seed);
  Take(level, other.level);
  Take(corner, other.corner);
  Take(direction, other.direction);
  Take(improve, other.improve);
}

Parameters Parameters::Resolved() const {
  // Defaults come from a freshly constructed engine, so they follow whatever that engine starts
  // with.
  const TVarnest2D defaults;
  Parameters out;
  out.resolution = resolution.value_or(defaults.get_Resolution());
  out.precision = precision.value_or(defaults.get_Precision());
  // Only one pair is filled: gaps default to 0 once either is given; otherwise the cutter takes
  // the engine's defaults.
  if (UsesJobGaps()) {
    out.spacing = spacing.value_or(0.0);
    out.margin = margin.value_or(0.0);
  } else {
    out.cutterDiameter = cutterDiameter.value_or(defaults.get_CutterDiameter());
    out.cutterType = cutterType.value_or(defaults.get_CutterType());
  }
  out.rotationCenter = rotationCenter.value_or(defaults.get_RotationCenter());
  out.seed = seed.value_or(defaults.get_RandomSeed());
  out.level = level.value_or(defaults.get_OptimizationLevel());
  out.corner = corner.value_or(defaults.get_OptimizationStartingCorner());
  out.direction = direction.value_or(defaults.get_OptimizationStartingDirection());
  // Only when asked for: a run without it is the engine's search alone.
  out.improve = improve;
  return out;
}

int64_t Identity::IdOf(int32_t firstIndex, int32_t copy) const {
  // id 10 with no idStep gives every copy id 10; no id at first index 4 gives 4, 5, 6; id 10 with
  // step 2 gives 10, 12, 14.
  const int64_t base = id ? *id : firstIndex;
  const int64_t step = idStep ? *idStep : (id ? 0 : 1);
  return base + step * copy;
}

std::vector<Copy> ExpandParts(const Problem& problem) { return Expand(problem.parts); }
std::vector<Copy> ExpandStocks(const Problem& problem) { return Expand(problem.stocks); }

void PartOverrides::ApplyTo(Problem& problem) const {
  for (PartEntry& part : problem.parts) {
    // Circle parts keep their own rotation step and mirroring.
    if (part.shape.IsCircle()) continue;
    if (rotationStep) part.rotationStep = *rotationStep;
    // Mirroring is only switched on here; an override without it leaves each part's own setting.
    if (mirror) part.mirror = true;
  }
}

void Problem::Override(const Parameters& given, const PartOverrides& overrides) {
  parameters.OverrideWith(given);
  // Recorded as given, then applied to this problem's parts.
  partOverrides = overrides;
  partOverrides.ApplyTo(*this);
}

void Problem::CountUnlimitedStocks() {
  int64_t partCopies = 0;
  for (const PartEntry& part : parts) partCopies += part.identity.quantity;
  // Part quantities 3 and 4 give each unlimited stock 7 copies; with no parts it still gets one,
  // and a sum past INT32_MAX is capped.
  const auto copies = static_cast<int32_t>(std::clamp<int64_t>(partCopies, 1, INT32_MAX));
  for (StockEntry& stock : stocks) {
    if (stock.identity.unlimited) stock.identity.quantity = copies;
  }
}

}  // namespace varnest::cli
