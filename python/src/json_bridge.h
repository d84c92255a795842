#pragma once
// Python values as JSON documents and back. A problem or layout given as a
// dict goes through the same readers as a file, so that it is checked and
// its faults are named exactly as in a file (by their JSON pointer).

#include <string>

#include <pybind11/pybind11.h>

#include "cli/json_reader.h"
#include "cli/shape_json.h"

namespace varnest::python {

// Mappings with string keys, lists and tuples, str, bool, integers (and
// objects with __index__), floats (and objects with __float__) and None.
// Anything else, and nesting deeper than any problem needs (a dict that holds
// itself), throws InputError naming `file` and the value's pointer.
cli::Json ToJson(pybind11::handle value, const std::string& file);

pybind11::object FromJson(const cli::OrderedJson& value);

}  // namespace varnest::python
