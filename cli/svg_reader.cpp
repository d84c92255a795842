#include "cli/svg_reader.h"

#include "cli/input_error.h"

namespace varnest::cli {

SvgDrawings ReadSvg(const std::string& path, const std::string& /*sheetMarker*/,
                    double /*chordTolerance*/) {
  throw InputError::AboutFile(path, "SVG is not read yet");
}

}  // namespace varnest::cli
