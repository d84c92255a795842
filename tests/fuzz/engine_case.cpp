/*
 * Turns a fuzz byte string into a TEngineCase — a nesting problem plus, for hostile cases, extra
 * engine calls and meddling flags — and turns such a case back into bytes. TDecoder reads a flags
 * byte that picks a sound or hostile case, a grid shift, the parameters, the stocks and the parts.
 * In a hostile case every number is preceded by a tag byte choosing its sound form, a table entry
 * or raw bits. BoundTheRun then clips resolutions, levels and rotation steps that would make a run
 * too slow, but keeps the values the engine must refuse. TEncoder writes the same fields in the
 * same order and forms, and OnGrid snaps a problem to the grid so its numbers have sound forms.
 */
#include "tests/fuzz/engine_case.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>

#include "tests/fuzz/byte_stream.h"
#include "varnest/model/run_limits.h"

namespace varnest::fuzz {

namespace {

// Used as the empty start of Extent's bounding boxes and as a table entry.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A real tag from 128 to 191 selects entry (tag − 128) mod 28. For example, tag 130 gives the
// third entry, and tags 156 to 191 wrap back to the start. The encoder finds entries by bit
// pattern, so its NaN and −0.0 are found only as these exact bits.
constexpr double kHostileReals[] = {
    std::numeric_limits<double>::quiet_NaN(),
    kInf,
    -kInf,
    1e308,
    -1e308,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    -0.0,
    0.0,
    1e15,
    -1e15,
    1e300,
    -1e300,
    1e-300,
    1e-12,
    1e-9,
    6e14,
    -1.0,
    1e-5,
    0.01,
    360.0,
    720.0,
    1e8,
    -7.5,
    0.5,
    1e-7,
};
constexpr size_t kHostileRealCount = sizeof kHostileReals / sizeof kHostileReals[0];

// An integer tag from 160 to 223 selects entry (tag − 160) mod 18, so tag 178 gives the first
// entry again.
constexpr int32_t kHostileInts[] = {
    -1,
    0,
    1,
    2,
    3,
    255,
    256,
    -256,
    INT_MIN,
    INT_MAX,
    kMaxDefinitionCount,
    kMaxDefinitionCount + 1,
    kMaxOptimizationLevel,
    kMaxOptimizationLevel + 1,
    1000,
    65536,
    7,
    -2,
};
constexpr size_t kHostileIntCount = sizeof kHostileInts / sizeof kHostileInts[0];

// Tags of hostile numbers and integers.
constexpr uint8_t kRealTable = 128;
// A real tag below 128 means the sound form, 128 to 191 the table, and 192 and above 8 raw bytes.
// An integer tag below 160 means the sound form, 160 to 223 the table, and 224 and above 4 raw
// bytes.
constexpr uint8_t kRealRaw = 192;
constexpr uint8_t kIntTable = 160;
constexpr uint8_t kIntRaw = 224;

// Edge bytes: from here on the edge is an arc.
constexpr uint8_t kArcEdge = 160;
// Edge byte bits below kArcEdge: bit 0 makes the arc clockwise, bit 1 puts its centre on the
// chord's bisector. For example, 163 is a clockwise bisector arc, and 160 is an arc
// counter-clockwise with a centre read from the stream.
constexpr uint8_t kArcClockwise = 1;
constexpr uint8_t kArcOnBisector = 2;

// kShapeKinds is the count: the shape byte is taken modulo 4, so byte 6 gives a circle.
enum TShapeKind : uint8_t { kRectangle, kPolygonShape, kCircleShape, kStar, kShapeKinds };

// Search effort (level x part copies) beyond which a hostile level is lowered,
// unless the product is so large that the engine must refuse the population
// before allocating it.
constexpr double kMostHostileEffort = 1e6;
constexpr double kRefusedEffort = 1e9;
// A hostile rotation step below this is raised to it, unless the part has so
// many vertices that the engine must refuse to prepare its rotations: 36000
// turns of a small part are allowed, but take seconds.
constexpr double kFinestHostileStep = 5.0;
constexpr double kRefusedTurnedVertices = 1e7;
// Strips beyond which a hostile resolution is coarsened, unless there are so
// many that the engine must refuse the grids before allocating them.
constexpr double kRefusedStrips = 5e7;

// Compares bits, so −0.0 differs from 0.0 and a NaN equals itself, which == cannot express.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A count the engine accepts, held to what a fuzzing process can afford;
// counts above the engine's limit stay, since the engine must ignore them.
int32_t Affordable(int32_t count) {
  // Counts above kMostHostileCount up to kMaxDefinitionCount drop to kMostHostileCount. Negative
  // counts and counts past the engine's limit stay, so the engine's own checks still run.
  return count > kMostHostileCount && count <= kMaxDefinitionCount ? kMostHostileCount : count;
}

// The arc of an edge from a to b that sweeps `sweep` degrees through its
// bisector, bulging out of a counter-clockwise outline, or into it.
void ArcOnBisector(check::Vertex& a, const check::Vertex& b, double sweep, bool clockwise) {
  // The centre lies on the perpendicular bisector at along = (chord / 2) / tan(sweep / 2) from the
  // midpoint. For example, a = (0, 0), b = (2, 0) and sweep 90 give along 1 and,
  // counter-clockwise, centre (1, 1). Sweeps above 180 make the tangent negative, which moves the
  // centre to the other side of the chord.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double chord = std::hypot(dx, dy);
  // A zero, NaN or infinite chord leaves the edge straight, since the divisions below would fail.
  if (!(chord > 0.0) || !std::isfinite(chord)) return;
  const double along = 0.5 * chord / std::tan(0.5 * sweep * std::numbers::pi / 180.0);
  const double side = clockwise ? -1.0 : 1.0;
  a.isArc = true;
  a.centerX = 0.5 * (a.x + b.x) - side * along * dy / chord;
  a.centerY = 0.5 * (a.y + b.y) + side * along * dx / chord;
  a.clockwise = clockwise;
}

// Maps byte 0 to about 1.4 degrees and byte 255 to 359, so a sweep is never 0 or a full turn.
double SweepOf(uint8_t byte) { return (byte + 1) * (359.0 / 256.0); }

// Mostly a few copies of a part, sometimes up to 40.
constexpr uint8_t kManyCopies = 224;
// Bytes below 224 give 1 + byte mod 8, that is 1 to 8; bytes 224 to 255 give 9 to 40, for example
// 230 gives 15.
int32_t SoundQuantity(uint8_t byte) { return byte < kManyCopies ? 1 + byte % 8 : byte - 215; }

class TDecoder {
 public:
  explicit TDecoder(std::span<const uint8_t> bytes) : FIn(bytes) {}

  TEngineCase Decode() {
    TEngineCase c;
    const uint8_t flags = FIn.Byte();
    // Only when both low bits are set is the case hostile, one flags byte in four. A rerun is
    // possible only in a sound case, via bit 2.
    FHostile = (flags & 3) == 3;
    c.hostile = FHostile;
    c.rerun = !FHostile && (flags & 4) != 0;
    // The shift is 0 to 12, so the grid runs from 1 down to 1/4096.
    c.gridShift = FIn.Byte() % 13;
    FGrid = std::ldexp(1.0, -c.gridShift);
    ReadParameters(c.problem.parameters);

    // Sound cases have 1 to 3 stocks; hostile counts are clamped to 0 to 16.
    const int32_t stocks = Count([&] { return 1 + FIn.Byte() % 3; }, 16);
    for (int32_t s = 0; s < stocks; ++s) c.problem.stocks.push_back(ReadStock());
    const int32_t parts = Count([&] { return 1 + FIn.Byte() % 6; }, 64);
    int32_t copies = 0;
    // copies carries the running total of part copies so ReadPart can cap each later quantity by
    // what remains.
    for (int32_t p = 0; p < parts; ++p) c.problem.parts.push_back(ReadPart(copies));

    if (FHostile) {
      const int32_t calls = FIn.Byte() % 17;
      for (int32_t k = 0; k < calls; ++k) c.calls.push_back(ReadCall());
      const uint8_t meddling = FIn.Byte();
      c.meddling.meddleDuringSearch = (meddling & 1) != 0;
      c.meddling.throwFromCallback = (meddling & 2) != 0;
      c.meddling.stopEarly = (meddling & 4) != 0;
      c.meddling.redefineInFinish = (meddling & 8) != 0;
      c.meddling.runTwice = (meddling & 16) != 0;
      c.meddling.atIteration = FIn.Byte();
    }
    // Bounding comes last because it needs the extent of every shape, the total number of copies
    // and every extra call.
    BoundTheRun(c, copies);
    return c;
  }

 private:
  // A number: its sound form, or in a hostile case whatever its tag says.
  template <typename Sound>
  double Real(Sound sound) {
    // A sound case reads no tag and always takes the sound form.
    if (!FHostile) return sound();
    const uint8_t tag = FIn.Byte();
    if (tag < kRealTable) return sound();
    if (tag < kRealRaw) return kHostileReals[(tag - kRealTable) % kHostileRealCount];
    return FIn.Raw();
  }

  template <typename Sound>
  int32_t Integer(Sound sound) {
    if (!FHostile) return sound();
    const uint8_t tag = FIn.Byte();
    if (tag < kIntTable) return sound();
    if (tag < kIntRaw) return kHostileInts[(tag - kIntTable) % kHostileIntCount];
    return FIn.Signed32();
  }

  // The size of a list the case holds itself.
  template <typename Sound>
  int32_t Count(Sound sound, int32_t most) {
    // Clamping turns a hostile INT_MIN into 0 and INT_MAX into most.
    return std::clamp(Integer(sound), 0, most);
  }

  double Coordinate() {
    // A signed 16-bit count of grid steps; at shift 0 the range is −32768 to 32767.
    return Real([&] { return FIn.Signed16() * FGrid; });
  }
  double Length() {
    return Real([&] { return FIn.Word() * FGrid; });
  }
  // A length that is mostly zero.
  double Occasional(uint8_t from) {
    // A first byte below from gives 0. With from = 160, five byte values in eight give 0;
    // otherwise a word follows.
    return Real([&] { return FIn.Byte() < from ? 0.0 : FIn.Word() * FGrid; });
  }

  void ReadParameters(cli::Parameters& p) {
    // Levels 1 to 3 in sound form.
    p.level = Integer([&] { return 1 + FIn.Byte() % 3; });
    p.seed = Integer([&] { return static_cast<int32_t>(FIn.Signed16()); });
    p.corner = Integer([&] { return FIn.Byte() % 4; });
    p.direction = Integer([&] { return FIn.Byte() % 2; });
    p.cutterType = Integer([&] { return FIn.Byte() % 2; });
    p.rotationCenter = Integer([&] { return FIn.Byte() % 3; });
    p.precision = Real([&] { return kPrecisions[FIn.Byte() % 8]; });
    p.cutterDiameter = Occasional(160);
    p.resolution = Real([&] {
      const uint16_t a = FIn.Word();
      const uint8_t b = FIn.Byte();
      // For example, grid 1, a = 10, b = 3 gives 10 / 4 = 2.5. An a of 0 is read as 1, so the
      // sound form is never zero.
      return (std::max<uint16_t>(a, 1) * FGrid) / (b + 1);
    });
  }

  check::Shape ReadShape() {
    switch (FIn.Byte() % kShapeKinds) {
      case kRectangle: {
        const double x = Coordinate();
        const double y = Coordinate();
        const double w = Length();
        const double h = Length();
        return check::Shape::Polygon(
            {Plain(x, y, 0), Plain(x + w, y, 1), Plain(x + w, y + h, 2), Plain(x, y + h, 3)});
      }
      case kPolygonShape: {
        // Sound polygons have 1 to 256 vertices.
        const int32_t n = Count([&] { return 1 + FIn.Byte(); }, kMostHostileCount);
        std::vector<check::Vertex> vertices;
        for (int32_t v = 0; v < n; ++v) {
          const double x = Coordinate();
          // x is read into its own variable first, because the evaluation order of function
          // arguments is unspecified and x must come off the stream before y.
          vertices.push_back(Plain(x, Coordinate(), v));
        }
        // Edge bytes come after every vertex, since a bisector arc needs the next vertex, wrapping
        // from the last to the first.
        for (size_t v = 0; v < vertices.size(); ++v) {
          const uint8_t edge = FIn.Byte();
          if (edge < kArcEdge) continue;
          const bool clockwise = (edge & kArcClockwise) != 0;
          // Bisector arcs get a computed centre; other arcs read an arbitrary centre, which may
          // not fit the edge at all.
          if ((edge & kArcOnBisector) != 0) {
            ArcOnBisector(vertices[v], vertices[(v + 1) % vertices.size()], SweepOf(FIn.Byte()),
                          clockwise);
          } else {
            check::Vertex& vertex = vertices[v];
            vertex.isArc = true;
            vertex.centerX = Coordinate();
            vertex.centerY = Coordinate();
            vertex.clockwise = clockwise;
          }
        }
        return check::Shape::Polygon(std::move(vertices));
      }
      case kCircleShape: {
        const double x = Coordinate();
        const double y = Coordinate();
        return check::Shape::Circle(x, y, Length());
      }
      default:
        return ReadStar();
    }
  }

  static check::Vertex Plain(double x, double y, int32_t id) {
    check::Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.id = id;
    return vertex;
  }

  // Vertices at growing angles about a centre: never crossing, unless
  // bulged arcs reach across.
  check::Shape ReadStar() {
    const double cx = Coordinate();
    const double cy = Coordinate();
    // Sound stars have 3 to 16 vertices.
    const int32_t n = Count([&] { return 3 + FIn.Byte() % 14; }, kMostHostileCount);
    const double radius = Length();
    const bool regular = (FIn.Byte() & 1) != 0;
    std::vector<double> weights(static_cast<size_t>(n), 1.0);
    std::vector<double> radii(static_cast<size_t>(n), 1.0);
    if (!regular) {
      for (size_t v = 0; v < weights.size(); ++v) {
        weights[v] = 1.0 + FIn.Byte();
        radii[v] = 0.2 + 0.8 * FIn.Byte() / 255.0;
      }
    }
    double total = 0.0;
    for (const double w : weights) total += w;
    std::vector<check::Vertex> vertices;
    double turned = 0.0;
    for (size_t v = 0; v < weights.size(); ++v) {
      const double angle = 2.0 * std::numbers::pi * turned / total;
      const double r = radius * radii[v];
      vertices.push_back(
          Plain(cx + r * std::cos(angle), cy + r * std::sin(angle), static_cast<int32_t>(v)));
      turned += weights[v];
    }
    for (size_t v = 0; v < vertices.size(); ++v) {
      const uint8_t edge = FIn.Byte();
      if (edge < kArcEdge) continue;
      ArcOnBisector(vertices[v], vertices[(v + 1) % vertices.size()], SweepOf(FIn.Byte()),
                    (edge & kArcClockwise) != 0);
    }
    return check::Shape::Polygon(std::move(vertices));
  }

  cli::StockEntry ReadStock() {
    cli::StockEntry stock;
    stock.shape = ReadShape();
    stock.margin = Occasional(128);
    stock.priority = Integer([&] { return FIn.Byte() % 4; });
    // One or two copies of a stock in sound form.
    stock.identity.quantity = Count([&] { return 1 + FIn.Byte() % 2; }, 16);
    const int32_t holes = Count([&] { return FIn.Byte() % 5; }, 16);
    // Stock holes never nest inside, have no extra field set, and are numbered by their index.
    for (int32_t h = 0; h < holes; ++h) stock.holes.push_back({ReadShape(), false, 0.0, h});
    return stock;
  }

  cli::PartEntry ReadPart(int32_t& copies) {
    cli::PartEntry part;
    part.shape = ReadShape();
    // Sound parts have 0 to 2 holes.
    const int32_t holes = Count([&] { return FIn.Byte() % 3; }, 16);
    for (int32_t h = 0; h < holes; ++h) {
      check::Shape shape = ReadShape();
      const bool nestInside = (FIn.Byte() & 1) != 0;
      part.holes.push_back({std::move(shape), nestInside, 0.0, h});
    }
    part.rotationStep = Real([&] { return kSteps[FIn.Byte() % 8]; });
    part.mirror = (FIn.Byte() & 1) != 0;
    part.priority = Integer([&] { return FIn.Byte() % 4; });
    // Because each quantity is clamped to the cap minus the copies so far, the running total never
    // exceeds the cap and most never goes negative.
    const int32_t most = (FHostile ? kMostHostileCopies : kMostSoundCopies) - copies;
    part.identity.quantity = Count([&] { return SoundQuantity(FIn.Byte()); }, most);
    copies += part.identity.quantity;
    part.rotationCenterX = Coordinate();
    part.rotationCenterY = Coordinate();
    return part;
  }

  TExtraCall ReadCall() {
    TExtraCall call;
    call.kind = static_cast<TCallKind>(FIn.Byte() % static_cast<uint8_t>(TCallKind::kCount));
    // Each integer argument is 0 to 7 in sound form; hostile ones pass through Affordable.
    for (int32_t& value : call.ints) value = Affordable(Integer([&] { return FIn.Byte() % 8; }));
    for (double& value : call.reals) value = Coordinate();
    return call;
  }

  // Keeps a run of milliseconds without hiding the engine's own limits: a
  // sound case gets at most kMostStrips strips; a hostile one loses only the
  // resolutions and levels that the engine accepts but that would take the
  // fuzzing process seconds or gigabytes (setters among the extra calls
  // included).
  void BoundTheRun(TEngineCase& c, int32_t copies) const {
    cli::Parameters& p = c.problem.parameters;
    // A NaN, infinite or negative diameter counts as no cutter.
    double cutter = Grown(*p.cutterDiameter);
    for (const TExtraCall& call : c.calls) {
      if (SetterOf(call) == kSetCutter) cutter = std::max(cutter, Grown(call.reals[0]));
    }
    const double extent = Extent(c.problem) + 2.0 * cutter;
    p.resolution = Coarsened(*p.resolution, extent);
    p.level = Lowered(*p.level, copies);
    for (TExtraCall& call : c.calls) {
      if (SetterOf(call) == kSetResolution) call.reals[0] = Coarsened(call.reals[0], extent);
      if (SetterOf(call) == kSetLevel) call.ints[1] = Lowered(call.ints[1], copies);
      if (call.kind == TCallKind::kSetPart) {
        const double holes = std::max(call.ints[3], 0);
        // A part defined by an extra call is reckoned as its vertex count (at least 4) plus four
        // per hole, and its step in reals[3] is coarsened on that estimate.
        call.reals[3] = Coarser(call.reals[3], std::max(call.ints[2], 4) + 4.0 * holes);
      }
    }
    for (cli::PartEntry& part : c.problem.parts) {
      // A circle counts as four vertices, like each circular hole.
      double vertices =
          part.shape.IsCircle() ? 4.0 : static_cast<double>(part.shape.vertices.size());
      for (const check::Hole& hole : part.holes) {
        vertices += hole.shape.IsCircle() ? 4.0 : static_cast<double>(hole.shape.vertices.size());
      }
      part.rotationStep = Coarser(part.rotationStep, vertices);
    }
  }

  // For example, step 1 on 100 vertices gives 360 × 100 turned vertices, under 1e7, so it becomes
  // 5. A step of 0.001 on 1000 vertices gives 36000 × 1000 = 3.6e7, so it is kept for the engine
  // to refuse. Sound cases, non-positive and NaN steps pass through.
  double Coarser(double step, double vertices) const {
    if (!FHostile || !(step > 0.0) || step >= kFinestHostileStep) return step;
    const double turns = std::min(360.0 / step, 36000.0);
    return turns * vertices < kRefusedTurnedVertices ? kFinestHostileStep : step;
  }

  static double Grown(double cutter) {
    return std::isfinite(cutter) && cutter > 0.0 ? cutter : 0.0;
  }

  double Coarsened(double resolution, double extent) const {
    // Non-positive or NaN resolutions and an unusable extent go through unchanged.
    if (!(resolution > 0.0) || !std::isfinite(extent) || !(extent > 0.0)) return resolution;
    const double strips = extent / resolution;
    // A sound case is always held to kMostStrips. A hostile one keeps resolutions from
    // kRefusedStrips up; for example, extent 1000 at resolution 1e-6 is 1e9 strips and is kept.
    if (strips > kMostStrips && (!FHostile || strips < kRefusedStrips)) {
      return extent / kMostStrips;
    }
    return resolution;
  }

  int32_t Lowered(int32_t level, int32_t copies) const {
    if (!FHostile) return level;
    // Extra calls may give up to sixteen more parts a shape.
    const double parts = copies + 16.0;
    const double effort = std::min(level, kMaxOptimizationLevel) * parts;
    if (effort > kMostHostileEffort && effort < kRefusedEffort) {
      return static_cast<int32_t>(kMostHostileEffort / parts);
    }
    return level;
  }

  // The largest side of any finite box in the problem.
  static double Extent(const cli::Problem& problem) {
    // Only the outer shapes of stocks and parts count. Non-finite points are skipped, and a shape
    // with no finite point adds nothing because its box stays empty.
    double extent = 0.0;
    const auto take = [&](const check::Shape& shape) {
      double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
      const auto add = [&](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      };
      if (shape.IsCircle()) {
        add(shape.centerX - shape.radius, shape.centerY - shape.radius);
        add(shape.centerX + shape.radius, shape.centerY + shape.radius);
      }
      for (const check::Vertex& v : shape.vertices) add(v.x, v.y);
      if (maxX >= minX) extent = std::max({extent, maxX - minX, maxY - minY});
    };
    for (const cli::StockEntry& stock : problem.stocks) take(stock.shape);
    for (const cli::PartEntry& part : problem.parts) take(part.shape);
    return extent;
  }

  TByteReader FIn;
  bool FHostile = false;
  double FGrid = 1.0;
};

// The encoder writes each field as the decoder reads it; a sound case must
// fit the sound forms exactly.
class TEncoder {
 public:
  // Holds a reference, so the case must outlive the encoder.
  explicit TEncoder(const TEngineCase& c) : FCase(c) {}

  std::vector<uint8_t> Encode() {
    const TEngineCase& c = FCase;
    FHostile = c.hostile;
    // The decoder takes the shift modulo 13, so only 0 to 12 come back unchanged.
    if (c.gridShift < 0 || c.gridShift > 12) Fail("grid shift beyond 12");
    FGrid = std::ldexp(1.0, -c.gridShift);
    // Writes both hostile bits together; the decoder ignores the rerun bit in a hostile case.
    FOut.Byte(static_cast<uint8_t>((c.hostile ? 3 : 0) | (c.rerun ? 4 : 0)));
    FOut.Byte(static_cast<uint8_t>(c.gridShift));
    WriteParameters(c.problem.parameters.Resolved());

    // In sound form a stock count of 1 to 3 is written as count minus 1; the decoder adds 1 after
    // taking its byte modulo 3.
    WriteCount(static_cast<int32_t>(c.problem.stocks.size()), 1, 3);
    for (const cli::StockEntry& stock : c.problem.stocks) WriteStock(stock);
    WriteCount(static_cast<int32_t>(c.problem.parts.size()), 1, 6);
    int32_t copies = 0;
    for (const cli::PartEntry& part : c.problem.parts) {
      WritePart(part);
      copies += part.identity.quantity;
    }
    if (!c.hostile && copies > kMostSoundCopies) Fail("more part copies than a sound case has");

    if (c.hostile) {
      if (c.calls.size() > 16) Fail("more than 16 extra calls");
      // At most 16, so the decoder's byte mod 17 gives back the same count.
      FOut.Byte(static_cast<uint8_t>(c.calls.size()));
      for (const TExtraCall& call : c.calls) WriteCall(call);
      const TMeddling& m = c.meddling;
      FOut.Byte(static_cast<uint8_t>((m.meddleDuringSearch ? 1 : 0) |
                                     (m.throwFromCallback ? 2 : 0) | (m.stopEarly ? 4 : 0) |
                                     (m.redefineInFinish ? 8 : 0) | (m.runTwice ? 16 : 0)));
      if (m.atIteration < 0 || m.atIteration > 255) Fail("meddling iteration beyond 255");
      FOut.Byte(static_cast<uint8_t>(m.atIteration));
    } else if (!c.calls.empty()) {
      Fail("extra calls in a sound case");
    }
    return FOut.Bytes();
  }

 private:
  [[noreturn]] static void Fail(const std::string& why) { throw std::invalid_argument(why); }

  // Writes a number in its sound form when `sound` can (it then writes and
  // returns true), otherwise, in a hostile case, from the table or raw.
  template <typename Sound>
  void Real(double value, Sound sound) {
    // A sound case has no tag, so a value without a sound form cannot be written and throws.
    // Writing is checked once without output first so nothing partial is emitted.
    if (!FHostile) {
      if (!sound(value, /*write=*/false)) Fail("number off the sound form: " + Text(value));
      sound(value, true);
      return;
    }
    if (sound(value, false)) {
      // Tag 0 is below kRealTable, so the decoder takes the sound form that follows.
      FOut.Byte(0);
      sound(value, true);
      return;
    }
    for (size_t i = 0; i < kHostileRealCount; ++i) {
      if (SameBits(kHostileReals[i], value)) {
        FOut.Byte(static_cast<uint8_t>(kRealTable + i));
        return;
      }
    }
    FOut.Byte(kRealRaw);
    FOut.Raw(value);
  }

  template <typename Sound>
  void Integer(int32_t value, Sound sound) {
    if (!FHostile) {
      if (!sound(value, false)) Fail("integer off the sound form: " + std::to_string(value));
      sound(value, true);
      return;
    }
    if (sound(value, false)) {
      // Tag 0 is below kIntTable, so the decoder reads the sound form.
      FOut.Byte(0);
      sound(value, true);
      return;
    }
    for (size_t i = 0; i < kHostileIntCount; ++i) {
      if (kHostileInts[i] == value) {
        FOut.Byte(static_cast<uint8_t>(kIntTable + i));
        return;
      }
    }
    FOut.Byte(kIntRaw);
    FOut.Signed32(value);
  }

  // from + byte % range
  void WriteCount(int32_t value, int32_t from, int32_t range) {
    Integer(value, [&](int32_t v, bool write) {
      if (v < from || v >= from + range) return false;
      if (write) FOut.Byte(static_cast<uint8_t>(v - from));
      return true;
    });
  }

  static std::string Text(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }

  // A value is on the grid only if it is a whole number of steps. For example, at grid 0.25, 1.3
  // is 5.2 steps and fails. The 1e9 bound keeps the conversion in range.
  std::optional<int64_t> OnGrid(double value) const {
    if (!std::isfinite(value)) return std::nullopt;
    const double units = value / FGrid;
    if (units != std::trunc(units) || std::fabs(units) > 1e9) return std::nullopt;
    return static_cast<int64_t>(units);
  }

  void Coordinate(double value) {
    Real(value, [&](double v, bool write) {
      const std::optional<int64_t> units = OnGrid(v);
      // −0.0 is refused because 0 steps decode as +0.0; in a hostile case it then goes to the
      // table, which holds −0.0.
      if (!units || *units < INT16_MIN || *units > INT16_MAX || SameBits(v, -0.0)) return false;
      if (write) FOut.Signed16(static_cast<int16_t>(*units));
      return true;
    });
  }

  bool SoundLength(double value, bool write) {
    const std::optional<int64_t> units = OnGrid(value);
    if (!units || *units < 0 || *units > UINT16_MAX || SameBits(value, -0.0)) return false;
    if (write) FOut.Word(static_cast<uint16_t>(*units));
    return true;
  }

  void Length(double value) {
    Real(value, [&](double v, bool write) { return SoundLength(v, write); });
  }

  void Occasional(double value) {
    Real(value, [&](double v, bool write) {
      // The zero case writes byte 0, below any from; other lengths write 255, which is at or above
      // every from used, followed by the word.
      if (SameBits(v, 0.0)) {
        if (write) FOut.Byte(0);
        return true;
      }
      if (!SoundLength(v, false)) return false;
      if (write) {
        FOut.Byte(255);
        SoundLength(v, true);
      }
      return true;
    });
  }

  template <size_t N>
  void FromTable(double value, const double (&table)[N]) {
    // The byte is the table index; the decoders take their byte modulo 8, so it comes back as long
    // as the table has 8 entries.
    Real(value, [&](double v, bool write) {
      for (size_t i = 0; i < N; ++i) {
        if (SameBits(table[i], v)) {
          if (write) FOut.Byte(static_cast<uint8_t>(i));
          return true;
        }
      }
      return false;
    });
  }

  void WriteParameters(const cli::Parameters& p) {
    WriteCount(*p.level, 1, 3);
    Integer(*p.seed, [&](int32_t v, bool write) {
      if (v < INT16_MIN || v > INT16_MAX) return false;
      if (write) FOut.Signed16(static_cast<int16_t>(v));
      return true;
    });
    WriteCount(*p.corner, 0, 4);
    WriteCount(*p.direction, 0, 2);
    WriteCount(*p.cutterType, 0, 2);
    WriteCount(*p.rotationCenter, 0, 3);
    FromTable(*p.precision, kPrecisions);
    Occasional(*p.cutterDiameter);
    // Tries each divisor b + 1 from 1 to 256 for a step count that reproduces v bit for bit. For
    // example, at grid 1, 2.5 fails at b = 0 (3 steps), then b = 1 gives 5 steps, 5 / 2 = 2.5, so
    // it writes word 5 and byte 1.
    Real(*p.resolution, [&](double v, bool write) {
      for (int32_t b = 0; b < 256; ++b) {
        const double units = std::round(v * (b + 1) / FGrid);
        // Below one step is skipped because the decoder raises a word of 0 to 1.
        if (!(units >= 1 && units <= UINT16_MAX)) continue;
        if (!SameBits((units * FGrid) / (b + 1), v)) continue;
        if (write) {
          FOut.Word(static_cast<uint16_t>(units));
          FOut.Byte(static_cast<uint8_t>(b));
        }
        return true;
      }
      return false;
    });
  }

  void WriteShape(const check::Shape& shape) {
    if (shape.IsCircle()) {
      FOut.Byte(kCircleShape);
      Coordinate(shape.centerX);
      Coordinate(shape.centerY);
      Length(shape.radius);
      return;
    }
    // Every non-circle is written as a general polygon, never as a rectangle or star; those decode
    // to the same kind of shape.
    FOut.Byte(kPolygonShape);
    // The byte is the vertex count minus 1, matching the decoder's 1 + byte.
    WriteCount(static_cast<int32_t>(shape.vertices.size()), 1, 256);
    for (const check::Vertex& v : shape.vertices) {
      Coordinate(v.x);
      Coordinate(v.y);
    }
    for (const check::Vertex& v : shape.vertices) {
      if (!v.isArc) {
        FOut.Byte(0);
        continue;
      }
      // Arcs are written with an explicit centre and without the bisector bit, so the decoder
      // reads the centre back rather than computing it.
      FOut.Byte(static_cast<uint8_t>(kArcEdge | (v.clockwise ? kArcClockwise : 0)));
      Coordinate(v.centerX);
      Coordinate(v.centerY);
    }
  }

  void WriteStock(const cli::StockEntry& stock) {
    WriteShape(stock.shape);
    Occasional(stock.margin);
    WriteCount(stock.priority, 0, 4);
    WriteCount(stock.identity.quantity, 1, 2);
    WriteCount(static_cast<int32_t>(stock.holes.size()), 0, 5);
    // Only the hole shapes are written, since the decoder supplies the other hole fields itself.
    for (const check::Hole& hole : stock.holes) WriteShape(hole.shape);
  }

  void WritePart(const cli::PartEntry& part) {
    WriteShape(part.shape);
    WriteCount(static_cast<int32_t>(part.holes.size()), 0, 3);
    for (const check::Hole& hole : part.holes) {
      WriteShape(hole.shape);
      FOut.Byte(hole.nestInside ? 1 : 0);
    }
    FromTable(part.rotationStep, kSteps);
    FOut.Byte(part.mirror ? 1 : 0);
    WriteCount(part.priority, 0, 4);
    Integer(part.identity.quantity, [&](int32_t v, bool write) {
      if (v < 1 || v > SoundQuantity(255)) return false;
      // Values up to 8 go out as v − 1, which reads back as 1 + (v − 1) mod 8 = v. Larger values
      // go out as v + 215, at least 224, which reads back as v; for example, 15 becomes 230.
      if (write) FOut.Byte(static_cast<uint8_t>(v <= 8 ? v - 1 : v + 215));
      return true;
    });
    Coordinate(part.rotationCenterX);
    Coordinate(part.rotationCenterY);
  }

  void WriteCall(const TExtraCall& call) {
    FOut.Byte(static_cast<uint8_t>(call.kind));
    for (const int32_t value : call.ints) WriteCount(value, 0, 8);
    for (const double value : call.reals) Coordinate(value);
  }

  const TEngineCase& FCase;
  TByteWriter FOut;
  bool FHostile = false;
  double FGrid = 1.0;
};

// Adding zero turns a -0 into 0, which has a sound form.
double Snapped(double value, double grid) {
  // Rounds to the nearest grid multiple. For example, at grid 0.25, 1.3 becomes round(5.2) × 0.25
  // = 1.25. Infinities and NaNs are returned unchanged.
  return std::isfinite(value) ? std::round(value / grid) * grid + 0.0 : value;
}

// Every field is snapped, including the centre and radius fields that a polygon does not use.
void SnapShape(check::Shape& shape, double grid) {
  shape.centerX = Snapped(shape.centerX, grid);
  shape.centerY = Snapped(shape.centerY, grid);
  shape.radius = Snapped(shape.radius, grid);
  for (check::Vertex& v : shape.vertices) {
    v.x = Snapped(v.x, grid);
    v.y = Snapped(v.y, grid);
    v.centerX = Snapped(v.centerX, grid);
    v.centerY = Snapped(v.centerY, grid);
  }
}

}  // namespace

TEngineCase DecodeEngineCase(std::span<const uint8_t> bytes) { return TDecoder(bytes).Decode(); }

std::vector<uint8_t> EncodeEngineCase(const TEngineCase& engineCase) {
  return TEncoder(engineCase).Encode();
}

// Takes the problem by value and returns the snapped copy. Of the parameters only the cutter
// diameter is snapped; resolution, precision and the rest are left as they are.
cli::Problem OnGrid(cli::Problem problem, int32_t shift) {
  const double grid = std::ldexp(1.0, -shift);
  for (cli::StockEntry& stock : problem.stocks) {
    SnapShape(stock.shape, grid);
    for (check::Hole& hole : stock.holes) SnapShape(hole.shape, grid);
    stock.margin = Snapped(stock.margin, grid);
  }
  for (cli::PartEntry& part : problem.parts) {
    SnapShape(part.shape, grid);
    for (check::Hole& hole : part.holes) SnapShape(hole.shape, grid);
    part.rotationCenterX = Snapped(part.rotationCenterX, grid);
    part.rotationCenterY = Snapped(part.rotationCenterY, grid);
  }
  if (problem.parameters.cutterDiameter) {
    problem.parameters.cutterDiameter = Snapped(*problem.parameters.cutterDiameter, grid);
  }
  return problem;
}

}  // namespace varnest::fuzz
