#pragma once
// Exit statuses of the program.

namespace varnest::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitInvalid = 1;  // an invalid layout, or an output that could not be written
inline constexpr int kExitBadInput = 2;

}  // namespace varnest::cli
