// varnest._varnest: the compiled half of the package varnest. The package's
// __init__.py gives the job functions their keywords and warnings.

#include <pybind11/pybind11.h>

#include "bindings.h"

namespace py = pybind11;

namespace varnest::python {

py::handle RecordType(py::module_& module, const char* name, const char* fields) {
  py::object type = py::module_::import("collections").attr("namedtuple")(name, fields);
  type.attr("__module__") = "varnest";
  module.attr(name) = type;
  // The module holds a reference for as long as the process runs.
  return type.release();
}

}  // namespace varnest::python

PYBIND11_MODULE(_varnest, module) {
  module.doc() = "The Varnest nesting engine (compiled part of the package varnest)";
  module.attr("__version__") = VARNEST_VERSION;
  varnest::python::BindEngine(module);
  varnest::python::BindJobs(module);
}
