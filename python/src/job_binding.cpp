// The jobs of the command line for Python: nest, strip and validate read a
// problem (a dict, or a path in either format) and a layout with the command
// line's readers, run it with the command line's run and strip search, and
// hand back the layout as the command line writes it, with the warnings it
// would print. A problem that cannot be used raises varnest.InputError (a
// ValueError) with the command line's message.

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "bindings.h"
#include "cli/demo_problem.h"
#include "cli/input_error.h"
#include "cli/layout_format.h"
#include "cli/nest_run.h"
#include "cli/problem_check.h"
#include "cli/problem_format.h"
#include "cli/run_check.h"
#include "cli/strip_search.h"
#include "cli/validate_command.h"
#include "json_bridge.h"
#include "varnest/model/run_limits.h"

namespace py = pybind11;

namespace varnest::python {

namespace {

using namespace varnest::cli;

// Names in messages for what has no file name.
constexpr const char* kProblemName = "<problem>";
constexpr const char* kLayoutName = "<layout>";

// How often a run looks for Ctrl-C when no callback of the caller's runs.
constexpr auto kSignalInterval = std::chrono::milliseconds(20);

py::handle gInputError;
py::handle gProgress;
py::handle gStripTrial;

bool IsPath(py::handle value) {
  static const py::handle pathLike =
      py::object(py::module_::import("os").attr("PathLike")).release();
  return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) ||
         py::isinstance(value, pathLike);
}
std::string PathOf(py::handle value) {
  return py::module_::import("os").attr("fsdecode")(value).cast<std::string>();
}
[[noreturn]] void NotADocument(const char* what, py::handle value) {
  throw py::type_error(std::string(what) + " must be a dict or a path, not " +
                       py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

// A problem in either format, from a file or a mapping. `file` is its name
// in messages.
Problem LoadProblem(py::handle source, std::vector<std::string>& notes, std::string& file) {
  if (IsPath(source)) {
    const std::string path = PathOf(source);
    file = InputName(path);
    return ReadProblemFile(path, notes);
  }
  if (!PyDict_Check(source.ptr()) &&
      !py::isinstance(source, py::module_::import("collections.abc").attr("Mapping"))) {
    NotADocument("problem", source);
  }
  file = kProblemName;
  return ReadAnyProblem(ToJson(source, file), file, notes);
}

Layout LoadLayout(py::handle source) {
  if (IsPath(source)) {
    const std::string path = PathOf(source);
    const std::string file = InputName(path);
    return ReadLayout(ParseJson(ReadTextFile(path), file), file);
  }
  if (!PyDict_Check(source.ptr()) &&
      !py::isinstance(source, py::module_::import("collections.abc").attr("Mapping"))) {
    NotADocument("layout", source);
  }
  return ReadLayout(ToJson(source, kLayoutName), kLayoutName);
}

// The keywords of a job, read as a problem file's parameters are read, so
// that a wrong value is named the same way ("varnest.nest(): at /level:
// expected a whole number from 1 to 100000, found 0").
struct JobKeywords {
  Parameters parameters;
  PartOverrides parts;
  int32_t threads = DefaultThreads();
  std::optional<double> timeLimit;
  int32_t maxRuns = 0;
};

JobKeywords ReadKeywords(const py::dict& given, const std::string& call) {
  Json document = ToJson(given, call);
  JobKeywords out;
  const auto take = [&](const char* key, const auto& read) {
    if (!document.contains(key)) return;
    const Json value = document[key];
    document.erase(key);
    read(JsonNode(value, std::string("/") + key, call));
  };
  take("rotation_step", [&](const JsonNode& node) {
    out.parts.rotationStep = node.Number(0.0, 360.0, "a rotation step from 0 to 360 degrees");
  });
  take("mirror", [&](const JsonNode& node) { out.parts.mirror = node.Boolean(); });
  take("threads", [&](const JsonNode& node) { out.threads = node.Integer(1, kMaxThreads); });
  take("time_limit", [&](const JsonNode& node) {
    out.timeLimit =
        node.Number(0.0, std::numeric_limits<double>::max(), "a number of seconds, 0 or more");
  });
  take("max_runs", [&](const JsonNode& node) {
    out.maxRuns = node.Integer(0, std::numeric_limits<int32_t>::max());
  });
  out.parameters = ReadParameters(JsonNode(document, "", call));
  return out;
}

// The caller's callable and Python's Ctrl-C, for code that runs without the
// GIL: each takes the GIL only when it has something to do.
class PythonHook {
 public:
  explicit PythonHook(py::object callable)
      : FCallable(std::move(callable)), FChecked(std::chrono::steady_clock::now()) {
    if (!FCallable.is_none() && !PyCallable_Check(FCallable.ptr())) {
      throw py::type_error("progress must be callable or None");
    }
  }

  // Raises KeyboardInterrupt (or what a signal handler raised) once Python
  // has seen the signal; Python's own handler only notes it while C++ runs.
  void CheckSignals() {
    const auto now = std::chrono::steady_clock::now();
    if (now - FChecked < kSignalInterval) return;
    FChecked = now;
    const py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }

  // Calls the callable with the argument that `make` builds; true when the
  // result is true (a request to stop). An exception of the callable leaves
  // here and ends the run.
  template <typename Make>
  bool Ask(const Make& make) {
    if (FCallable.is_none()) return false;
    const py::gil_scoped_acquire gil;
    const py::object answer = FCallable(make());
    const int truth = PyObject_IsTrue(answer.ptr());
    if (truth < 0) throw py::error_already_set();
    return truth == 1;
  }

 private:
  py::object FCallable;
  std::chrono::steady_clock::time_point FChecked;
};

py::list ToList(const std::vector<std::string>& lines) {
  py::list out;
  for (const std::string& line : lines) out.append(line);
  return out;
}

void Append(std::vector<std::string>& to, std::vector<std::string> more) {
  for (std::string& line : more) to.push_back(std::move(line));
}

py::tuple Nest(py::object source, const py::dict& keywords, py::object progress) {
  PythonHook hook(std::move(progress));
  std::vector<std::string> messages;
  std::string file;
  Problem problem = LoadProblem(source, messages, file);
  const JobKeywords given = ReadKeywords(keywords, "varnest.nest()");
  problem.Override(given.parameters, given.parts);
  Append(messages, ProblemWarnings(problem));

  RunSettings settings;
  settings.threads = given.threads;
  settings.timeLimit = given.timeLimit.value_or(0.0);
  settings.interrupted = [&](const RunProgress& where) {
    hook.CheckSignals();
    return hook.Ask([&] { return gProgress(where.evaluated, where.sheet, where.seconds); });
  };
  Layout layout;
  {
    const py::gil_scoped_release release;
    layout = RunProblem(problem, settings);
  }
  RefuseTooLargeRun(problem, layout, file);
  Append(messages, RunWarnings(problem, layout));
  return py::make_tuple(FromJson(WriteLayout(layout)), ToList(messages));
}

py::tuple StripPack(py::object source, const py::dict& keywords, py::object progress) {
  PythonHook hook(std::move(progress));
  std::vector<std::string> messages;
  std::string file;
  Problem problem = LoadProblem(source, messages, file);
  const JobKeywords given = ReadKeywords(keywords, "varnest.strip()");
  problem.Override(given.parameters, given.parts);
  const Strip strip = StripOf(problem, file);
  UseStripSettings(problem, strip);
  Append(messages, ProblemWarnings(problem));

  bool stopAsked = false;
  StripSettings settings;
  settings.timeLimit = given.timeLimit.value_or(kDefaultStripTimeLimit);
  settings.maxRuns = given.maxRuns;
  settings.threads = given.threads;
  settings.onTrial = [&](const StripTrial& trial) {
    stopAsked = hook.Ask([&] {
      return gStripTrial(trial.run, trial.length, trial.seed, trial.complete, trial.usedLength,
                         trial.best, trial.cutShort);
    }) || stopAsked;
  };
  settings.interrupted = [&] {
    hook.CheckSignals();
    return stopAsked;
  };
  StripResult result;
  {
    const py::gil_scoped_release release;
    result = SearchStrip(problem, strip, settings);
  }
  RefuseTooLargeRun(problem, result.layout, file);
  Append(messages, StripWarnings(problem, result));
  return py::make_tuple(FromJson(WriteLayout(result.layout)), ToList(messages));
}

py::tuple Validate(py::object problemSource, py::object layoutSource) {
  std::vector<std::string> notes;
  std::string file;
  Problem problem = LoadProblem(problemSource, notes, file);
  const Layout layout = LoadLayout(layoutSource);
  // The layout is judged by the parts it was nested with.
  layout.partOverrides.ApplyTo(problem);
  std::vector<std::string> warnings, faults;
  std::string summary;
  {
    const py::gil_scoped_release release;
    warnings = PartWarnings(problem);
    faults = ValidateLayout(problem, layout);
    summary = ValidationSummary(problem, layout, faults);
  }
  return py::make_tuple(ToList(faults), ToList(warnings), summary);
}

}  // namespace

void BindJobs(py::module_& module) {
  gInputError = PyErr_NewExceptionWithDoc(
      "varnest.InputError",
      "A problem, layout or keyword that cannot be used. The message is the command line's; "
      "file, pointer (the JSON pointer of the value at fault), line and column say where.",
      PyExc_ValueError, nullptr);
  if (!gInputError) throw py::error_already_set();
  module.attr("InputError") = gInputError;
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const InputError& error) {
      const py::object raised = gInputError(error.Message());
      raised.attr("file") = error.File();
      raised.attr("pointer") =
          error.Pointer().empty() ? py::object(py::none()) : py::object(py::str(error.Pointer()));
      raised.attr("line") = error.Line() > 0 ? py::object(py::int_(error.Line())) : py::none();
      raised.attr("column") = error.Line() > 0 ? py::object(py::int_(error.Column())) : py::none();
      PyErr_SetObject(gInputError.ptr(), raised.ptr());
    }
  });
  gProgress = RecordType(module, "Progress", "evaluated sheet seconds");
  gStripTrial =
      RecordType(module, "StripTrial", "run length seed complete used_length best cut_short");

  module.def("nest", &Nest, py::arg("problem"), py::arg("keywords"), py::arg("progress"));
  module.def("strip", &StripPack, py::arg("instance"), py::arg("keywords"), py::arg("progress"));
  module.def("validate", &Validate, py::arg("problem"), py::arg("layout"));
  module.def("demo_problem", [] { return FromJson(WriteProblem(DemoProblem())); });
}

}  // namespace varnest::python
