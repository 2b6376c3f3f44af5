#pragma once
// The runs of plain ASCII characters that every match of a compiled expression holds, as bytes. A
// line of 8-bit text that lacks one of them holds no match, whatever its encoding decodes it to: an
// ASCII unit comes only from its own byte.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sifton {

// Runs of at least two characters, "." and NUL left out (the reader may turn a NUL into ".").
std::vector<std::string> RequiredAsciiRuns(std::span<const uint16_t> program);

// True when the bytes hold every run.
bool HoldsEveryRun(const std::vector<std::string>& runs, const uint8_t* data, size_t length);

}  // namespace sifton
