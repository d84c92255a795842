#pragma once
// Writing layouts as DXF for the cutter: every used sheet with its outline,
// its defects and its placed parts and holes, on named layers. Arcs and
// circles stay arcs and circles (polyline bulges and CIRCLE entities), so a
// cutting program plans its path on the true geometry. The files are DXF
// R12, which every DXF reader takes.

#include <string>
#include <vector>

#include "cli/layout.h"
#include "cli/problem.h"

namespace varnest::cli {

struct DxfWriteOptions {
  // Each part on a layer of its own name ("PART_bracket") instead of "PARTS".
  bool partLayers = false;
};

// Layer names of the files.
inline constexpr const char* kSheetLayer = "SHEET";
inline constexpr const char* kDefectLayer = "DEFECTS";
inline constexpr const char* kPartLayer = "PARTS";
inline constexpr const char* kHoleLayer = "HOLES";

// One file with every sheet, side by side along x in the order of the
// layout, with a gap of a tenth of the widest sheet between them.
std::string LayoutDxf(const Layout& layout, const Problem& problem, const DxfWriteOptions& options);
// One sheet alone, in its own coordinates.
std::string SheetDxf(const Layout& layout, size_t sheet, const Problem& problem,
                     const DxfWriteOptions& options);

// The file of sheet k when each sheet has a file of its own: "out.dxf" gives
// "out-0.dxf", "out-1.dxf", ..., numbered as the summary numbers the sheets.
std::string SheetDxfPath(const std::string& path, size_t sheet);

}  // namespace varnest::cli
