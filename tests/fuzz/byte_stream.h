#pragma once
// Fuzz input as a stream of little-endian fields. A reader past the end reads
// zeros, so every byte string decodes to something: libFuzzer's mutations
// then mostly change a problem rather than cut it short.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace varnest::fuzz {

class TByteReader {
 public:
  explicit TByteReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

  uint8_t Byte() { return FAt < FBytes.size() ? FBytes[FAt++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }
  int16_t Signed16() { return static_cast<int16_t>(Word()); }
  uint32_t Unsigned32() {
    const uint32_t low = Word();
    return low | (static_cast<uint32_t>(Word()) << 16);
  }
  int32_t Signed32() { return static_cast<int32_t>(Unsigned32()); }
  // Any bit pattern: NaNs with payloads, subnormals, infinities.
  double Raw() {
    uint64_t bits = 0;
    for (int shift = 0; shift < 64; shift += 8) bits |= static_cast<uint64_t>(Byte()) << shift;
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  bool AtEnd() const { return FAt >= FBytes.size(); }

 private:
  std::span<const uint8_t> FBytes;
  size_t FAt = 0;
};

class TByteWriter {
 public:
  void Byte(uint8_t value) { FBytes.push_back(value); }
  void Word(uint16_t value) {
    Byte(static_cast<uint8_t>(value & 0xFF));
    Byte(static_cast<uint8_t>(value >> 8));
  }
  void Signed16(int16_t value) { Word(static_cast<uint16_t>(value)); }
  void Unsigned32(uint32_t value) {
    Word(static_cast<uint16_t>(value & 0xFFFF));
    Word(static_cast<uint16_t>(value >> 16));
  }
  void Signed32(int32_t value) { Unsigned32(static_cast<uint32_t>(value)); }
  void Raw(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    for (int shift = 0; shift < 64; shift += 8) Byte(static_cast<uint8_t>(bits >> shift));
  }
  const std::vector<uint8_t>& Bytes() const { return FBytes; }

 private:
  std::vector<uint8_t> FBytes;
};

}  // namespace varnest::fuzz
