#pragma once
// The parts of the extension varnest._varnest, each adding its names to the
// module.

#include <pybind11/pybind11.h>

namespace varnest::python {

// TVarnest2D as a Python class, call for call.
void BindEngine(pybind11::module_& module);
// nest, validate, strip and the demo problem over the command line's code.
void BindJobs(pybind11::module_& module);

// A namedtuple type kept by the module for the life of the process.
pybind11::handle RecordType(pybind11::module_& module, const char* name, const char* fields);

}  // namespace varnest::python
