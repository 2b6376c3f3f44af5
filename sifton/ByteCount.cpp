/*
 * Counts with the widest loop the processor supports, and each vector loop leaves its tail to the
 * next narrower one. A range of 70 bytes takes two AVX2 steps and leaves 6 bytes, too few for
 * SSE2, to the scalar loop.
 */
#include "sifton/ByteCount.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SIFTON_X86 1
#endif

namespace sifton {
namespace {

size_t CountScalar(const uint8_t* data, size_t n, uint8_t value) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) count += data[i] == value;
    return count;
}

#ifdef SIFTON_X86
size_t CountSse2(const uint8_t* data, size_t n, uint8_t value) {
    constexpr size_t kWidth = 16;
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    size_t count = 0;
    size_t i = 0;
    for (; i + kWidth <= n; i += kWidth) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // An equal byte becomes all ones, and movemask packs the top bit of each byte into one
        // bit, so the number of set bits is the number of matches in the block.
        count += static_cast<size_t>(__builtin_popcount(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))));
    }
    return count + CountScalar(data + i, n - i, value);
}

// The attribute permits these instructions in this function alone, so a caller must have checked
// the processor first.
__attribute__((target("avx2,popcnt"))) size_t CountAvx2(const uint8_t* data, size_t n, uint8_t value) {
    constexpr size_t kWidth = 32;
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
    size_t count = 0;
    size_t i = 0;
    for (; i + kWidth <= n; i += kWidth) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, wanted)));
        count += static_cast<size_t>(__builtin_popcount(mask));
    }
    return count + CountSse2(data + i, n - i, value);
}

// Reads false until static initialization reaches it; a call before that takes the SSE2 path and
// gets the same count.
const bool kHasAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#endif

}  // namespace

size_t CountByte(const uint8_t* data, size_t n, uint8_t value) {
#ifdef SIFTON_X86
    return kHasAvx2 ? CountAvx2(data, n, value) : CountSse2(data, n, value);
#else
    return CountScalar(data, n, value);
#endif
}

}  // namespace sifton
