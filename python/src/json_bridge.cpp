/*
 * Converts Python values into JSON documents for the command line's readers, and JSON results back
 * into Python objects. Convert walks a value recursively and carries the JSON pointer of the value
 * it is looking at. An unsupported type, a key that is not a string, or nesting that is too deep
 * is therefore raised as an InputError at that pointer. Integers go through IntegerOf, which keeps
 * them exact wherever 64 bits can hold them. FromJson walks the other way and rebuilds dicts,
 * lists and scalars.
 */
#include "json_bridge.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <Python.h>

#include "cli/input_error.h"

namespace py = pybind11;

namespace varnest::python {

namespace {

using cli::InputError;
using cli::Json;

// Problem files nest a few levels (parts, holes, polygon, vertices, x); this
// leaves room for any document and stops a structure that holds itself
// before it exhausts the stack.
constexpr int kDeepest = 200;

std::string TypeName(py::handle value) {
  return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

// Keeps an integer exact where 64 bits hold it. A value that fits long long stays signed, and one
// above that range but within unsigned 64 bits becomes unsigned (2**63 does). Anything wider, such
// as 2**64 or -2**63 - 1, becomes the nearest double.
Json IntegerOf(py::handle value, const std::string& file, const std::string& pointer) {
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) throw py::error_already_set();
  int overflow = 0;
  const long long signedValue = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (overflow == 0) {
    // -1 is also the error return, so only a pending error makes it a failure.
    if (signedValue == -1 && PyErr_Occurred()) throw py::error_already_set();
    return static_cast<int64_t>(signedValue);
  }
  if (overflow > 0) {
    const unsigned long long unsignedValue = PyLong_AsUnsignedLongLong(index.ptr());
    if (!PyErr_Occurred()) return static_cast<uint64_t>(unsignedValue);
    // The value exceeds unsigned 64 bits, so the OverflowError is cleared before the double is
    // tried.
    PyErr_Clear();
  }
  // Beyond 64 bits: as a double, or out of every range the readers accept.
  const double asDouble = PyLong_AsDouble(index.ptr());
  // PyLong_AsDouble fails only beyond a double's range, and that is reported as an InputError at
  // the value's pointer rather than as a Python OverflowError.
  if (PyErr_Occurred()) {
    PyErr_Clear();
    throw InputError(file, pointer, "the integer is too large for a number");
  }
  return asDouble;
}

bool IsMapping(py::handle value) {
  if (PyDict_Check(value.ptr())) return true;
  // Imported once on first use; the released handle keeps the class alive for the rest of the
  // process.
  static const py::handle mapping =
      py::object(py::module_::import("collections.abc").attr("Mapping")).release();
  return py::isinstance(value, mapping);
}

Json Convert(py::handle value, const std::string& file, const std::string& pointer, int depth) {
  if (depth > kDeepest) {
    throw InputError(file, pointer,
                     "nested more than " + std::to_string(kDeepest) +
                         " levels deep (does a dict or list hold itself?)");
  }
  PyObject* object = value.ptr();
  if (object == Py_None) return nullptr;
  // bool is tested before integers because bool is a subclass of int; tested later, True would
  // become the number 1.
  if (PyBool_Check(object)) return object == Py_True;
  if (PyUnicode_Check(object)) return value.cast<std::string>();
  if (PyFloat_Check(object)) return PyFloat_AS_DOUBLE(object);
  // Objects with __index__ count as integers only when they are not sequences.
  if (PyLong_Check(object) || (PyIndex_Check(object) && !PySequence_Check(object))) {
    return IntegerOf(value, file, pointer);
  }
  if (IsMapping(value)) {
    Json out = Json::object();
    // items() is used so that any Mapping is read, not only dict. Each key must be a str and is
    // escaped with EscapeToken into the child's pointer.
    for (const auto item : py::reinterpret_borrow<py::object>(value).attr("items")()) {
      const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
      if (!PyUnicode_Check(pair[0].ptr())) {
        throw InputError(file, pointer,
                         "keys must be strings, found a key of type " + TypeName(pair[0]));
      }
      const std::string key = pair[0].cast<std::string>();
      out[key] = Convert(pair[1], file, pointer + "/" + cli::EscapeToken(key), depth + 1);
    }
    return out;
  }
  // Only list and tuple become arrays; a set, generator or other iterable falls through to the
  // float test and then to the error.
  if (PyList_Check(object) || PyTuple_Check(object)) {
    Json out = Json::array();
    size_t index = 0;
    for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
      out.push_back(Convert(item, file, pointer + "/" + std::to_string(index++), depth + 1));
    }
    return out;
  }
  // numpy's float32 and the like: numbers that turn into a float.
  if (Py_TYPE(object)->tp_as_number != nullptr && Py_TYPE(object)->tp_as_number->nb_float) {
    const double number = PyFloat_AsDouble(object);
    if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return number;
  }
  throw InputError(file, pointer,
                   "expected a JSON value (a dict, list, str, number, bool or None), found an "
                   "object of type " +
                       TypeName(value));
}

}  // namespace

Json ToJson(py::handle value, const std::string& file) { return Convert(value, file, "", 0); }

// Object members come out in the document's order, and integers keep their signed or unsigned
// 64-bit value. Every type not listed, null included, becomes None.
py::object FromJson(const cli::OrderedJson& value) {
  switch (value.type()) {
    case cli::OrderedJson::value_t::object: {
      py::dict out;
      for (const auto& item : value.items()) out[py::str(item.key())] = FromJson(item.value());
      return out;
    }
    case cli::OrderedJson::value_t::array: {
      py::list out;
      for (const auto& item : value) out.append(FromJson(item));
      return out;
    }
    case cli::OrderedJson::value_t::string:
      return py::str(value.get_ref<const std::string&>());
    case cli::OrderedJson::value_t::boolean:
      return py::bool_(value.get<bool>());
    case cli::OrderedJson::value_t::number_integer:
      return py::int_(value.get<int64_t>());
    case cli::OrderedJson::value_t::number_unsigned:
      return py::int_(value.get<uint64_t>());
    case cli::OrderedJson::value_t::number_float:
      return py::float_(value.get<double>());
    default:
      return py::none();
  }
}

}  // namespace varnest::python
