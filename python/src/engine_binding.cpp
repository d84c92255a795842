// TVarnest2D for Python, call for call: the same names, parameters and
// rules (a call made at the wrong moment or out of range is ignored, as the
// engine ignores it), with three differences that Python asks for:
//  - queries return their values (named tuples) instead of filling
//    out-parameters, and raise where the engine would leave them untouched:
//    RuntimeError for a result read outside OnFinish or a definition read
//    during a run, IndexError for indices out of range;
//  - callbacks are callables that receive the engine; an exception raised in
//    one leaves Execute (the engine's own rule for a host's exception) and
//    reaches the caller of Execute unchanged;
//  - Execute runs without the GIL, so other Python threads go on; every
//    callback takes it again. Ctrl-C raises KeyboardInterrupt from Execute:
//    Python's handler only notes the signal while C++ runs, so the engine's
//    callbacks look for it.

#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include <pybind11/pybind11.h>

#include "bindings.h"
#include "varnest/engine/varnest2d.h"

namespace py = pybind11;

namespace varnest::python {

namespace {

// Left in an out-parameter to tell whether the engine answered. Kinds and
// flags are bytes, so no answer reads as the smallest int; no coordinate is
// stored with this NaN's payload.
constexpr int32_t kNoInt = std::numeric_limits<int32_t>::min();
// The out-parameter marker for coordinates: a NaN, so it cannot be tested with == and is instead
// compared bit for bit in Unanswered.
const double kNoDouble = std::bit_cast<double>(uint64_t{0x7ff8dead0000beefull});
bool Unanswered(int32_t value) { return value == kNoInt; }
// NaN never equals itself, so only an exact bit match counts as unanswered; an engine that writes
// a NaN with any other bit pattern has answered.
bool Unanswered(double value) {
  return std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(kNoDouble);
}

// How often a run without a Python OnIteration looks for Ctrl-C: often
// enough to feel immediate, rarely enough to cost nothing.
constexpr auto kSignalInterval = std::chrono::milliseconds(20);

// Which of this object's callbacks is running right now; kNone outside every callback. Guard,
// Execute and RequireResults decide by it what a call may do.
enum class Moment { kNone, kSearchStart, kIteration, kFinish };

// The namedtuple types that the queries return, one per record shape. A py::handle holds no
// reference, so these stay valid only because RecordType has the module keep each type.
struct Records {
  py::handle part, stock, vertex, arc, bounds, partHole, stockHole, sheetStock, sheetPartCount,
      sheetUtilization, placedPart, placedPartVertex, placedPartHoleVertex, errorInfo;
};
// Shared by every Engine instance and filled by BindEngine; the query lambdas read it when called,
// so it must be filled before any query runs.
Records gRecords;

// Wraps one TVarnest2D with the Python callables for its three events and the state of the current
// run, which Guard and the query lambdas read.
class Engine {
 public:
  // Captureless lambdas convert to the plain function pointers that the engine stores; each passes
  // `this` back through its data pointer, so every engine event lands in Called with its moment.
  Engine() {
    FEngine.OnSearchStart = [](void* data) {
      static_cast<Engine*>(data)->Called(Moment::kSearchStart);
    };
    FEngine.OnSearchStartData = this;
    FEngine.OnIteration = [](void* data) {
      static_cast<Engine*>(data)->Called(Moment::kIteration);
    };
    FEngine.OnIterationData = this;
    FEngine.OnFinish = [](void* data) { static_cast<Engine*>(data)->Called(Moment::kFinish); };
    FEngine.OnFinishData = this;
  }
  // The engine's data pointers hold the address of this object, so it must never be copied or
  // moved; pybind11 reaches it only through a pointer.
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // While Execute runs without the GIL, only its own callbacks may touch the
  // engine; another Python thread would race it.
  void Guard() const {
    // Throws only while a top-level Execute is running and none of this object's callbacks is
    // active. From a callback (FMoment set) or when idle, every call passes.
    if (FRunning && FMoment == Moment::kNone) {
      throw std::runtime_error("the engine is running Execute on another thread");
    }
  }

  void Execute() {
    Guard();
    // A nested Execute from a callback goes straight to the engine and leaves FRunning alone;
    // taking the path below would let its Done clear FRunning while the outer run still holds the
    // engine.
    if (FMoment != Moment::kNone) {  // from a callback: the engine ignores it
      FEngine.Execute();
      return;
    }
    // Set while the GIL is still held, so any Python thread that gets the GIL during the run
    // already sees the engine as busy.
    FRunning = true;
    // Starts the signal interval at the start of the run, so the first OnIteration check for
    // Ctrl-C comes at most one interval later.
    FSignalsChecked = std::chrono::steady_clock::now();
    // Done is declared before the GIL release, so it is destroyed after it: FRunning goes back to
    // false with the GIL held again, on a normal return and on an exception from a callback alike.
    struct Done {
      bool& running;
      ~Done() { running = false; }
    } done{FRunning};
    // The engine runs without the GIL; Called takes it back only for the moments that need Python.
    const py::gil_scoped_release release;
    FEngine.Execute();
  }

  // Maps a moment to its slot by reference, so SetCallback assigns in place; kFinish and also
  // kNone fall through to FOnFinish.
  py::object& CallbackOf(Moment moment) {
    return moment == Moment::kSearchStart ? FOnSearchStart
           : moment == Moment::kIteration ? FOnIteration
                                          : FOnFinish;
  }
  void SetCallback(Moment moment, py::object callable) {
    Guard();
    // None clears a callback; anything else must be callable, which is checked here when set
    // rather than when the engine fires the event.
    if (!callable.is_none() && !PyCallable_Check(callable.ptr())) {
      throw py::type_error("a callback must be callable or None");
    }
    // The previous callable is released here, but Called keeps its own reference to one that is
    // running, so a callback may replace itself.
    CallbackOf(moment) = std::move(callable);
  }

  // Results answer inside OnFinish; the utilisation of committed sheets
  // also inside the other callbacks of a run.
  void RequireResults(const std::string& call, bool duringSearch = false) const {
    // Inside means in OnFinish, or in any callback when duringSearch is set. Example:
    // GetSheetUtilization from OnIteration passes, while GetSheetCount from OnIteration raises
    // RuntimeError.
    const bool inside = FMoment == Moment::kFinish || (duringSearch && FMoment != Moment::kNone);
    if (!inside) {
      throw std::runtime_error(call +
                               ": the results of a run exist only inside its OnFinish callback "
                               "(Execute releases them when OnFinish returns)");
    }
  }
  // A definition query that did not answer: a run holds the problem, or an
  // index is out of range.
  [[noreturn]] void NoDefinition(const std::string& call) const {
    // Both branches throw: a busy engine gives RuntimeError, an idle one gives IndexError with the
    // counts defined, so the caller can see which index was out of range.
    if (!FEngine.IsIdle()) {
      throw std::runtime_error(call + ": the problem cannot be read while a run is in progress");
    }
    throw py::index_error(
        call + ": no such record (" + std::to_string(FEngine.get_NumberOfParts()) + " parts and " +
        std::to_string(FEngine.get_NumberOfStockPieces()) + " stocks are defined)");
  }

  // Public because the free lambdas in BindEngine forward to the engine and read the callbacks
  // directly.
  TVarnest2D FEngine;
  // None marks an unset callback; Called skips Python for such a moment unless signals are due.
  py::object FOnSearchStart = py::none();
  py::object FOnIteration = py::none();
  py::object FOnFinish = py::none();

 private:
  // The single entry for the engine's three events: decides whether Python is needed at all, then
  // takes the GIL, checks for Ctrl-C, and calls the callable with FMoment set for its duration.
  void Called(Moment moment) {
    const auto now = std::chrono::steady_clock::now();
    // Search start and finish always look for signals; iterations only once the interval has
    // passed. Example: with 20 ms, iterations at 5, 12 and 19 ms after the last check skip it, one
    // at 21 ms checks.
    const bool signalsDue =
        moment != Moment::kIteration || now - FSignalsChecked >= kSignalInterval;
    // Most iterations of a run without an OnIteration return here without ever taking the GIL.
    if (CallbackOf(moment).is_none() && !signalsDue) return;
    const py::gil_scoped_acquire gil;
    // The time is taken before the check so the next interval counts from this check.
    if (signalsDue) {
      FSignalsChecked = now;
      // Python's handler runs here and a pending KeyboardInterrupt becomes the current error;
      // error_already_set carries it through the engine's Execute to the Python caller of Execute.
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
    // Held here: the callback may replace itself.
    const py::object callable = CallbackOf(moment);
    // A moment reached only for its signal check ends here without touching FMoment.
    if (callable.is_none()) return;
    // The outer moment is saved and Restore puts it back even when the callable raises, so once
    // the callback returns Guard and RequireResults see what they saw before.
    const Moment outer = FMoment;
    FMoment = moment;
    struct Restore {
      Moment& moment;
      Moment outer;
      ~Restore() { moment = outer; }
    } restore{FMoment, outer};
    // The engine is passed by reference: Python takes no ownership of it and no copy is attempted,
    // and the callback sees the same object the caller holds.
    callable(py::cast(this, py::return_value_policy::reference));
  }

  // True from the start of a top-level Execute until it returns, with or without an exception;
  // only Execute changes it.
  bool FRunning = false;
  Moment FMoment = Moment::kNone;
  // When signals were last checked; read and written only in Called.
  std::chrono::steady_clock::time_point FSignalsChecked{};
};

// Builds the text of a call for error messages. Example: Call("GetStockArc", {{"stock", 2},
// {"edge", 5}}) gives "GetStockArc(stock=2, edge=5)".
std::string Call(const char* name, std::initializer_list<std::pair<const char*, int32_t>> args) {
  std::string text = std::string(name) + "(";
  bool first = true;
  for (const auto& [key, value] : args) {
    // The separator goes before every argument but the first.
    text += (first ? "" : ", ") + std::string(key) + "=" + std::to_string(value);
    first = false;
  }
  return text + ")";
}

// Setters and definition calls: the engine's own method behind the guard.
template <typename... Args>
auto Forward(void (TVarnest2D::*method)(Args...)) {
  // pybind11 takes the Python parameters from the lambda's Args, so each setter keeps the engine
  // method's signature and returns None; Guard runs before the engine sees the call.
  return [method](Engine& self, Args... args) {
    self.Guard();
    (self.FEngine.*method)(args...);
  };
}
// The same for const getters, whose value becomes the Python result.
template <typename T>
auto Read(T (TVarnest2D::*method)() const) {
  return [method](const Engine& self) {
    self.Guard();
    return (self.FEngine.*method)();
  };
}

}  // namespace

// The record types are created first because the query lambdas below read gRecords when called;
// each field string lists names in the order that its constructor call passes values.
void BindEngine(py::module_& module) {
  gRecords.part =
      RecordType(module, "Part",
                 "type numberOfVertices centerX centerY radius numberOfHoles "
                 "rotationStep rotationCenterX rotationCenterY allowMirror priority id");
  gRecords.stock = RecordType(module, "Stock",
                              "type numberOfVertices centerX centerY radius numberOfHoles margin "
                              "priority id");
  gRecords.vertex = RecordType(module, "Vertex", "x y id");
  gRecords.arc = RecordType(module, "Arc", "isArc centerX centerY clockwise id");
  gRecords.bounds = RecordType(module, "Bounds", "minX minY maxX maxY");
  gRecords.partHole =
      RecordType(module, "PartHole", "type numberOfVertices centerX centerY radius nestInside id");
  gRecords.stockHole =
      RecordType(module, "StockHole", "type numberOfVertices centerX centerY radius value id");
  gRecords.sheetStock = RecordType(module, "SheetStock", "type stockIndex stockId");
  gRecords.sheetPartCount = RecordType(module, "SheetPartCount", "count stockIndex stockId");
  gRecords.sheetUtilization =
      RecordType(module, "SheetUtilization", "utilization stockIndex stockId");
  gRecords.placedPart = RecordType(module, "PlacedPart",
                                   "type numberOfVertices centerX centerY radius angle mirrored "
                                   "numberOfHoles x y stockIndex partIndex stockId partId");
  gRecords.placedPartVertex = RecordType(module, "PlacedPartVertex",
                                         "isArc x y centerX centerY clockwise stockIndex "
                                         "partIndex stockId partId vertexId");
  gRecords.placedPartHoleVertex = RecordType(module, "PlacedPartHoleVertex",
                                             "isArc x y centerX centerY clockwise stockIndex "
                                             "partIndex stockId partId holeId vertexId");
  gRecords.errorInfo = RecordType(module, "ErrorInfo", "code index subIndex");

  // The class has only the default constructor; the callback properties and every method are added
  // below.
  py::class_<Engine> engine(module, "TVarnest2D", R"(The nesting engine, call for call.

Set parameters, define a problem (counts, then each stock and part with its
vertices, arcs and holes), set callbacks, call Execute, and read the layout
inside OnFinish. Callbacks receive the engine. See docs/python.md.)");
  engine.def(py::init<>());

  // Parameters.
  engine.def("set_CutterDiameter", Forward(&TVarnest2D::set_CutterDiameter), py::arg("value"))
      .def("set_Resolution", Forward(&TVarnest2D::set_Resolution), py::arg("value"))
      .def("set_Precision", Forward(&TVarnest2D::set_Precision), py::arg("value"))
      .def("set_RotationCenter", Forward(&TVarnest2D::set_RotationCenter), py::arg("value"))
      .def("set_CutterType", Forward(&TVarnest2D::set_CutterType), py::arg("value"))
      .def("set_RandomSeed", Forward(&TVarnest2D::set_RandomSeed), py::arg("value"))
      .def("set_OptimizationLevel", Forward(&TVarnest2D::set_OptimizationLevel), py::arg("value"))
      .def("set_OptimizationStartingCorner", Forward(&TVarnest2D::set_OptimizationStartingCorner),
           py::arg("value"))
      .def("set_OptimizationStartingDirection",
           Forward(&TVarnest2D::set_OptimizationStartingDirection), py::arg("value"))
      .def("set_Threads", Forward(&TVarnest2D::set_Threads), py::arg("value"))
      .def("set_ImprovementMoves", Forward(&TVarnest2D::set_ImprovementMoves), py::arg("value"))
      .def("get_CutterDiameter", Read(&TVarnest2D::get_CutterDiameter))
      .def("get_Resolution", Read(&TVarnest2D::get_Resolution))
      .def("get_Precision", Read(&TVarnest2D::get_Precision))
      .def("get_RotationCenter", Read(&TVarnest2D::get_RotationCenter))
      .def("get_CutterType", Read(&TVarnest2D::get_CutterType))
      .def("get_RandomSeed", Read(&TVarnest2D::get_RandomSeed))
      .def("get_OptimizationLevel", Read(&TVarnest2D::get_OptimizationLevel))
      .def("get_OptimizationStartingCorner", Read(&TVarnest2D::get_OptimizationStartingCorner))
      .def("get_OptimizationStartingDirection",
           Read(&TVarnest2D::get_OptimizationStartingDirection))
      .def("get_Threads", Read(&TVarnest2D::get_Threads))
      .def("get_ImprovementMoves", Read(&TVarnest2D::get_ImprovementMoves))
      .def("get_NumberOfParts", Read(&TVarnest2D::get_NumberOfParts))
      .def("get_NumberOfStockPieces", Read(&TVarnest2D::get_NumberOfStockPieces))
      .def("GetVersion",
           [](const Engine& self) {
             // The version is read behind the guard like every other call.
             self.Guard();
             // Zero-filled so the loop below finds a terminating zero when the engine writes a
             // shorter text.
             wchar_t text[40] = {};
             self.FEngine.GetVersion(text);
             std::string out;
             // Each wide character is narrowed by a plain cast, one char per wchar_t, up to the
             // first zero.
             for (const wchar_t* c = text; *c != 0; ++c) out += static_cast<char>(*c);
             return out;
           })
      .def("RequestStop",
           [](Engine& self) {
             // During a run this passes only from this engine's own callbacks; from another Python
             // thread Guard raises instead of reaching the engine.
             self.Guard();
             self.FEngine.RequestStop();
           })
      .def("IsIdle", Read(&TVarnest2D::IsIdle));

  // Definition calls.
  engine.def("set_NumberOfParts", Forward(&TVarnest2D::set_NumberOfParts), py::arg("count"))
      .def("set_NumberOfStockPieces", Forward(&TVarnest2D::set_NumberOfStockPieces),
           py::arg("count"))
      .def("SetPart", Forward(&TVarnest2D::SetPart), py::arg("index"), py::arg("type"),
           py::arg("numberOfVertices"), py::arg("centerX"), py::arg("centerY"), py::arg("radius"),
           py::arg("numberOfHoles"), py::arg("rotationStep"), py::arg("rotationCenterX"),
           py::arg("rotationCenterY"), py::arg("allowMirror"), py::arg("priority"), py::arg("id"))
      .def("SetPartVertex", Forward(&TVarnest2D::SetPartVertex), py::arg("part"), py::arg("vertex"),
           py::arg("x"), py::arg("y"), py::arg("id"))
      .def("SetPartArc", Forward(&TVarnest2D::SetPartArc), py::arg("part"), py::arg("edge"),
           py::arg("centerX"), py::arg("centerY"), py::arg("clockwise"), py::arg("id"))
      .def("SetPartHole", Forward(&TVarnest2D::SetPartHole), py::arg("part"), py::arg("hole"),
           py::arg("type"), py::arg("numberOfVertices"), py::arg("centerX"), py::arg("centerY"),
           py::arg("radius"), py::arg("nestInside"), py::arg("id"))
      .def("SetPartHoleVertex", Forward(&TVarnest2D::SetPartHoleVertex), py::arg("part"),
           py::arg("hole"), py::arg("vertex"), py::arg("x"), py::arg("y"), py::arg("id"))
      .def("SetPartHoleArc", Forward(&TVarnest2D::SetPartHoleArc), py::arg("part"), py::arg("hole"),
           py::arg("edge"), py::arg("centerX"), py::arg("centerY"), py::arg("clockwise"),
           py::arg("id"))
      .def("SetStock", Forward(&TVarnest2D::SetStock), py::arg("index"), py::arg("type"),
           py::arg("numberOfVertices"), py::arg("centerX"), py::arg("centerY"), py::arg("radius"),
           py::arg("numberOfHoles"), py::arg("margin"), py::arg("priority"), py::arg("id"))
      .def("SetStockVertex", Forward(&TVarnest2D::SetStockVertex), py::arg("stock"),
           py::arg("vertex"), py::arg("x"), py::arg("y"), py::arg("id"))
      .def("SetStockArc", Forward(&TVarnest2D::SetStockArc), py::arg("stock"), py::arg("edge"),
           py::arg("centerX"), py::arg("centerY"), py::arg("clockwise"), py::arg("id"))
      .def("SetStockHole", Forward(&TVarnest2D::SetStockHole), py::arg("stock"), py::arg("hole"),
           py::arg("type"), py::arg("numberOfVertices"), py::arg("centerX"), py::arg("centerY"),
           py::arg("radius"), py::arg("value"), py::arg("id"))
      .def("SetStockHoleVertex", Forward(&TVarnest2D::SetStockHoleVertex), py::arg("stock"),
           py::arg("hole"), py::arg("vertex"), py::arg("x"), py::arg("y"), py::arg("id"))
      .def("SetStockHoleArc", Forward(&TVarnest2D::SetStockHoleArc), py::arg("stock"),
           py::arg("hole"), py::arg("edge"), py::arg("centerX"), py::arg("centerY"),
           py::arg("clockwise"), py::arg("id"));

  // The run and its callbacks.
  engine.def("Execute", &Engine::Execute,
             "Runs the engine on the defined problem; returns after OnFinish, with the problem "
             "released. An exception raised in a callback ends the run and is raised here.");
  // One property per callback: reading gives the stored callable or None, writing goes through
  // SetCallback and so through Guard and the callable check.
  for (const auto& [name, moment] :
       {std::pair{"OnSearchStart", Moment::kSearchStart},
        std::pair{"OnIteration", Moment::kIteration}, std::pair{"OnFinish", Moment::kFinish}}) {
    // Each getter and setter captures its own copy of the moment by value.
    const Moment m = moment;
    engine.def_property(
        name, [m](Engine& self) { return self.CallbackOf(m); },
        [m](Engine& self, py::object callable) { self.SetCallback(m, std::move(callable)); });
  }

  // Definition queries.
  engine.def(
      "GetPart",
      [](const Engine& self, int32_t part) {
        self.Guard();
        // The kind starts at the sentinel, so it stays kNoInt only when the engine did not answer;
        // the other outputs start at 0 and are not tested.
        int32_t type = kNoInt, n = 0, holes = 0, mirror = 0, priority = 0, id = 0;
        double cx = 0, cy = 0, r = 0, step = 0, rx = 0, ry = 0;
        self.FEngine.GetPart(part, type, n, cx, cy, r, holes, step, rx, ry, mirror, priority, id);
        // NoDefinition always throws, so the record below is built only from an answered query.
        if (Unanswered(type)) self.NoDefinition(Call("GetPart", {{"part", part}}));
        // The values go into the namedtuple in the same order as the Part field names declared in
        // BindEngine.
        return gRecords.part(type, n, cx, cy, r, holes, step, rx, ry, mirror, priority, id);
      },
      py::arg("part"));
  engine.def(
      "GetStock",
      [](const Engine& self, int32_t stock) {
        self.Guard();
        int32_t type = kNoInt, n = 0, holes = 0, priority = 0, id = 0;
        double cx = 0, cy = 0, r = 0, margin = 0;
        self.FEngine.GetStock(stock, type, n, cx, cy, r, holes, margin, priority, id);
        if (Unanswered(type)) self.NoDefinition(Call("GetStock", {{"stock", stock}}));
        return gRecords.stock(type, n, cx, cy, r, holes, margin, priority, id);
      },
      py::arg("stock"));
  engine.def(
      "GetStockVertex",
      [](const Engine& self, int32_t stock, int32_t vertex) {
        self.Guard();
        // A vertex has no integer kind to test, so x carries the NaN marker instead.
        double x = kNoDouble, y = 0;
        int32_t id = 0;
        self.FEngine.GetStockVertex(stock, vertex, x, y, id);
        if (Unanswered(x)) {
          self.NoDefinition(Call("GetStockVertex", {{"stock", stock}, {"vertex", vertex}}));
        }
        return gRecords.vertex(x, y, id);
      },
      py::arg("stock"), py::arg("vertex"));
  engine.def(
      "GetStockArc",
      [](const Engine& self, int32_t stock, int32_t edge) {
        self.Guard();
        int32_t isArc = kNoInt, clockwise = 0, id = 0;
        double cx = 0, cy = 0;
        self.FEngine.GetStockArc(stock, edge, isArc, cx, cy, clockwise, id);
        if (Unanswered(isArc)) {
          self.NoDefinition(Call("GetStockArc", {{"stock", stock}, {"edge", edge}}));
        }
        return gRecords.arc(isArc, cx, cy, clockwise, id);
      },
      py::arg("stock"), py::arg("edge"));
  engine.def(
      "GetStockBounds",
      [](const Engine& self, int32_t stock) {
        self.Guard();
        // Bounds likewise carry the marker in minX.
        double minX = kNoDouble, minY = 0, maxX = 0, maxY = 0;
        self.FEngine.GetStockBounds(stock, minX, minY, maxX, maxY);
        if (Unanswered(minX)) self.NoDefinition(Call("GetStockBounds", {{"stock", stock}}));
        return gRecords.bounds(minX, minY, maxX, maxY);
      },
      py::arg("stock"));
  engine.def(
      "GetPartHole",
      [](const Engine& self, int32_t part, int32_t hole) {
        self.Guard();
        int32_t type = kNoInt, n = 0, nestInside = 0, id = 0;
        double cx = 0, cy = 0, r = 0;
        self.FEngine.GetPartHole(part, hole, type, n, cx, cy, r, nestInside, id);
        if (Unanswered(type)) {
          self.NoDefinition(Call("GetPartHole", {{"part", part}, {"hole", hole}}));
        }
        return gRecords.partHole(type, n, cx, cy, r, nestInside, id);
      },
      py::arg("part"), py::arg("hole"));
  engine.def(
      "GetStockHole",
      [](const Engine& self, int32_t stock, int32_t hole) {
        self.Guard();
        int32_t type = kNoInt, n = 0, id = 0;
        double cx = 0, cy = 0, r = 0, value = 0;
        self.FEngine.GetStockHole(stock, hole, type, n, cx, cy, r, value, id);
        if (Unanswered(type)) {
          self.NoDefinition(Call("GetStockHole", {{"stock", stock}, {"hole", hole}}));
        }
        return gRecords.stockHole(type, n, cx, cy, r, value, id);
      },
      py::arg("stock"), py::arg("hole"));
  engine.def(
      "GetStockHoleVertex",
      [](const Engine& self, int32_t stock, int32_t hole, int32_t vertex) {
        self.Guard();
        double x = kNoDouble, y = 0;
        int32_t id = 0;
        self.FEngine.GetStockHoleVertex(stock, hole, vertex, x, y, id);
        if (Unanswered(x)) {
          self.NoDefinition(
              Call("GetStockHoleVertex", {{"stock", stock}, {"hole", hole}, {"vertex", vertex}}));
        }
        return gRecords.vertex(x, y, id);
      },
      py::arg("stock"), py::arg("hole"), py::arg("vertex"));
  engine.def(
      "GetStockHoleArc",
      [](const Engine& self, int32_t stock, int32_t hole, int32_t edge) {
        self.Guard();
        int32_t isArc = kNoInt, clockwise = 0, id = 0;
        double cx = 0, cy = 0;
        self.FEngine.GetStockHoleArc(stock, hole, edge, isArc, cx, cy, clockwise, id);
        if (Unanswered(isArc)) {
          self.NoDefinition(
              Call("GetStockHoleArc", {{"stock", stock}, {"hole", hole}, {"edge", edge}}));
        }
        return gRecords.arc(isArc, cx, cy, clockwise, id);
      },
      py::arg("stock"), py::arg("hole"), py::arg("edge"));

  // Result queries.
  engine.def(
      "GetSheetStock",
      [](const Engine& self, int32_t sheet) {
        self.Guard();
        // The text is built once and used by both possible errors below.
        const std::string call = Call("GetSheetStock", {{"sheet", sheet}});
        // The result gate comes before the engine is asked, so a query outside OnFinish raises
        // RuntimeError rather than IndexError.
        self.RequireResults(call);
        int32_t type = kNoInt, stockIndex = 0, stockId = 0;
        self.FEngine.GetSheetStock(sheet, type, stockIndex, stockId);
        // Past the gate, an unanswered kind can only mean an index out of range.
        if (Unanswered(type)) throw py::index_error(call + ": no such sheet");
        return gRecords.sheetStock(type, stockIndex, stockId);
      },
      py::arg("sheet"));
  engine.def(
      "GetSheetPartCount",
      [](const Engine& self, int32_t sheet) {
        self.Guard();
        const std::string call = Call("GetSheetPartCount", {{"sheet", sheet}});
        self.RequireResults(call);
        // A count of 0 is a valid answer, so the sheet's stock index carries the sentinel instead.
        int32_t count = 0, stockIndex = kNoInt, stockId = 0;
        self.FEngine.GetSheetPartCount(sheet, count, stockIndex, stockId);
        if (Unanswered(stockIndex)) throw py::index_error(call + ": no such sheet");
        return gRecords.sheetPartCount(count, stockIndex, stockId);
      },
      py::arg("sheet"));
  engine.def(
      "GetSheetUtilization",
      [](const Engine& self, int32_t sheet) {
        self.Guard();
        const std::string call = Call("GetSheetUtilization", {{"sheet", sheet}});
        // Utilisation is the one result also allowed in the other callbacks of a run; then only
        // sheets committed so far exist, hence the "(yet)".
        self.RequireResults(call, true);
        double utilization = 0;
        int32_t stockIndex = kNoInt, stockId = 0;
        self.FEngine.GetSheetUtilization(sheet, utilization, stockIndex, stockId);
        if (Unanswered(stockIndex)) throw py::index_error(call + ": no such sheet (yet)");
        return gRecords.sheetUtilization(utilization, stockIndex, stockId);
      },
      py::arg("sheet"));
  engine.def(
      "GetPlacedPart",
      [](const Engine& self, int32_t sheet, int32_t piece) {
        self.Guard();
        const std::string call = Call("GetPlacedPart", {{"sheet", sheet}, {"piece", piece}});
        self.RequireResults(call);
        // Only the kind is tested; the other outputs start at 0 and are returned as the engine
        // leaves them.
        int32_t type = kNoInt, n = 0, mirrored = 0, holes = 0, stockIndex = 0, partIndex = 0,
                stockId = 0, partId = 0;
        double cx = 0, cy = 0, r = 0, angle = 0, x = 0, y = 0;
        self.FEngine.GetPlacedPart(sheet, piece, type, n, cx, cy, r, angle, mirrored, holes, x, y,
                                   stockIndex, partIndex, stockId, partId);
        if (Unanswered(type)) throw py::index_error(call + ": no such sheet or piece");
        return gRecords.placedPart(type, n, cx, cy, r, angle, mirrored, holes, x, y, stockIndex,
                                   partIndex, stockId, partId);
      },
      py::arg("sheet"), py::arg("piece"));
  engine.def(
      "GetPlacedPartVertex",
      [](const Engine& self, int32_t sheet, int32_t piece, int32_t vertex) {
        self.Guard();
        const std::string call =
            Call("GetPlacedPartVertex", {{"sheet", sheet}, {"piece", piece}, {"vertex", vertex}});
        self.RequireResults(call);
        // A circle piece has no vertices, so a vertex query on one stays unanswered and raises
        // IndexError like an index out of range.
        int32_t isArc = kNoInt, clockwise = 0, stockIndex = 0, partIndex = 0, stockId = 0,
                partId = 0, vertexId = 0;
        double x = 0, y = 0, cx = 0, cy = 0;
        self.FEngine.GetPlacedPartVertex(sheet, piece, vertex, isArc, x, y, cx, cy, clockwise,
                                         stockIndex, partIndex, stockId, partId, vertexId);
        if (Unanswered(isArc)) {
          throw py::index_error(call + ": no such sheet, piece or vertex (circles have none)");
        }
        return gRecords.placedPartVertex(isArc, x, y, cx, cy, clockwise, stockIndex, partIndex,
                                         stockId, partId, vertexId);
      },
      py::arg("sheet"), py::arg("piece"), py::arg("vertex"));
  engine.def(
      "GetPlacedPartHoleVertex",
      [](const Engine& self, int32_t sheet, int32_t piece, int32_t hole, int32_t vertex) {
        self.Guard();
        const std::string call =
            Call("GetPlacedPartHoleVertex",
                 {{"sheet", sheet}, {"piece", piece}, {"hole", hole}, {"vertex", vertex}});
        self.RequireResults(call);
        int32_t isArc = kNoInt, clockwise = 0, stockIndex = 0, partIndex = 0, stockId = 0,
                partId = 0, holeId = 0, vertexId = 0;
        double x = 0, y = 0, cx = 0, cy = 0;
        self.FEngine.GetPlacedPartHoleVertex(sheet, piece, hole, vertex, isArc, x, y, cx, cy,
                                             clockwise, stockIndex, partIndex, stockId, partId,
                                             holeId, vertexId);
        if (Unanswered(isArc)) {
          throw py::index_error(call +
                                ": no such sheet, piece, hole or vertex (circles have none)");
        }
        return gRecords.placedPartHoleVertex(isArc, x, y, cx, cy, clockwise, stockIndex, partIndex,
                                             stockId, partId, holeId, vertexId);
      },
      py::arg("sheet"), py::arg("piece"), py::arg("hole"), py::arg("vertex"));
  // No sentinel here: the result gate is the only check, and the seconds are returned as the
  // engine writes them, 0 if it writes nothing.
  engine.def("GetOptimizationTime", [](const Engine& self) {
    self.Guard();
    self.RequireResults("GetOptimizationTime()");
    double seconds = 0;
    self.FEngine.GetOptimizationTime(seconds);
    return seconds;
  });
  // Also gated to OnFinish; a count of 0 is returned as it is.
  engine.def("GetSheetCount", [](const Engine& self) {
    self.Guard();
    self.RequireResults("GetSheetCount()");
    int32_t count = 0;
    self.FEngine.GetSheetCount(count);
    return count;
  });
  // Not gated to OnFinish: the error record can be read whenever Guard lets a call through, and
  // its three values are returned as the engine writes them.
  engine.def("GetErrorInfo", [](const Engine& self) {
    self.Guard();
    int32_t code = 0, index = 0, subIndex = 0;
    self.FEngine.GetErrorInfo(code, index, subIndex);
    return gRecords.errorInfo(code, index, subIndex);
  });
  // Also not gated; the count starts at 0 and is returned as the engine leaves it.
  engine.def("GetTotalNumberOfUtilizedDemandPieces", [](const Engine& self) {
    self.Guard();
    int32_t count = 0;
    self.FEngine.GetTotalNumberOfUtilizedDemandPieces(count);
    return count;
  });
}

}  // namespace varnest::python
