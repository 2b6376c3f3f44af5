#pragma once
// Counting one byte value over a range at vector speed; the line readers count line feeds so.
#include <cstddef>
#include <cstdint>

namespace sifton {

size_t CountByte(const uint8_t* data, size_t n, uint8_t value);

}  // namespace sifton
