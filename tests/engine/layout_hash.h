#pragma once
// A hash of every coordinate a client reads back from a layout: equal hashes
// mean equal layouts to the last bit.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "check/layout.h"

namespace varnest::testing_support {

// FNV-1a over the bytes of each value, in the order they are reported.
class LayoutHash {
 public:
  void Add(uint64_t bits) {
    for (int byte = 0; byte < 8; ++byte) {
      value_ ^= (bits >> (8 * byte)) & 0xffu;
      value_ *= 0x100000001b3u;
    }
  }
  void Add(double v) { Add(std::bit_cast<uint64_t>(v)); }
  void Add(int32_t v) { Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
  void Add(bool v) { Add(static_cast<uint64_t>(v)); }

  void Add(const check::Shape& shape) {
    Add(shape.IsCircle());
    Add(shape.centerX);
    Add(shape.centerY);
    Add(shape.radius);
    for (const check::Vertex& v : shape.vertices) {
      Add(v.x);
      Add(v.y);
      Add(v.isArc);
      if (v.isArc) {
        Add(v.centerX);
        Add(v.centerY);
        Add(v.clockwise);
      }
    }
  }

  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325u;
};

inline std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

inline uint64_t HashOf(const std::vector<check::Sheet>& sheets) {
  LayoutHash hash;
  for (const check::Sheet& sheet : sheets) {
    hash.Add(sheet.stock.index);
    hash.Add(sheet.utilization);
    for (const check::PlacedPiece& piece : sheet.pieces) {
      hash.Add(piece.partIndex);
      hash.Add(piece.angle);
      hash.Add(piece.mirrored);
      hash.Add(piece.x);
      hash.Add(piece.y);
      hash.Add(piece.outline);
      for (const check::Hole& hole : piece.holes) hash.Add(hole.shape);
    }
  }
  return hash.value();
}

}  // namespace varnest::testing_support
