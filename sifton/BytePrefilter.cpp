/*
 * Turns a text or a compiled expression into a needle of bytes and scans raw data for places where
 * it occurs, so that a costlier search can skip the rest. A factory builds the needle, or returns
 * null when there is none to look for, and the constructor picks its two rarest bytes. Find runs
 * the widest scan available, which compares those two bytes, confirms each candidate with IsPlace
 * and leaves its tail to the next narrower scan, down to FindScalar. A result equal to end means
 * no place.
 */
#include "sifton/BytePrefilter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "sifton/CharClass.h"
#include "sifton/RegExp.h"
#include "sifton/Unicode.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SIFTON_X86 1
#endif

namespace sifton {
namespace {

constexpr uint8_t kAsciiLimit = 0x80;
// Setting this bit turns an ASCII capital into its small letter: 'A' is 0x41 and becomes 0x61.
constexpr uint8_t kCaseBit = 0x20;
constexpr uint8_t kDot = '.';

// How often a byte shows up in source code and prose, roughly (higher is more common); the scan
// compares the rarest needle bytes first.
int Commonness(uint8_t b) {
    constexpr std::string_view kLettersByFrequency = "etaoinsrhldcumfpgwybvkxjqz";
    constexpr std::string_view kCodePunctuation = "_();,.*=/-\"{}";
    // Only a needle for UTF-16 text holds 0, as the high byte of most of its units.
    if (b == 0) return 60;
    if (b >= kAsciiLimit) return 0;
    if (b == ' ' || b == '\t' || b == '\n' || b == '\r') return 50;
    // The rank in the string is subtracted, so 'e' scores 45 and 'z' 20. Capitals lose half their
    // rank from a lower start: 'E' scores 20 and 'Z' 8.
    if (b >= 'a' && b <= 'z') return 45 - static_cast<int>(kLettersByFrequency.find(static_cast<char>(b)));
    if (b >= 'A' && b <= 'Z')
        return 20 - static_cast<int>(kLettersByFrequency.find(static_cast<char>(b - 'A' + 'a'))) / 2;
    if (kCodePunctuation.find(static_cast<char>(b)) != std::string_view::npos) return 30;
    if (b >= '0' && b <= '9') return 15;
    return b >= ' ' ? 8 : 1;
}

bool IsExactUnit(char16_t unit) {
    // A surrogate on its own has no UTF-8 form, and the replacement character can stand for bytes
    // that could not be decoded, so neither gives fixed bytes to look for.
    return unit != 0 && unit != kReplacementCharacter && !IsSurrogate(unit);
}

void AppendExact(std::string_view bytes, std::vector<CBytePrefilter::NeedleByte>& needle) {
    for (char c : bytes) needle.push_back({static_cast<uint8_t>(c), false});
}

// A class that stands for one ASCII byte, or for both cases of one letter; false for any other.
bool ClassAsNeedleByte(const uint16_t* map, CBytePrefilter::NeedleByte& out) {
    // Only units below 256 are tried, and a third member ends the count early. A class of just 'x'
    // gives an exact 'x', one of 'A' and 'a' gives a folded 'a', and one of 'a' and 'b' is refused
    // because they are not two cases of one letter.
    int members = 0;
    int first = -1;
    for (int b = 0; b < 256; ++b) {
        if (!CRegExp::ClassContains(map, static_cast<char16_t>(b))) continue;
        if (++members > 2) return false;
        if (first < 0) first = b;
    }
    if (members == 0 || first >= kAsciiLimit) return false;
    const auto byte = static_cast<uint8_t>(first);
    if (members == 1) {
        out = {byte, false};
        return true;
    }
    if (!IsAsciiLetter(byte) || !CRegExp::ClassContains(map, OtherCase(byte))) return false;
    out = {static_cast<uint8_t>(LowerAscii(byte)), true};
    return true;
}

// A run of items that every match holds one after the other.
struct NeedleRun {
    std::vector<CBytePrefilter::NeedleByte> bytes;
    bool nonAsciiEscape = false;
    bool BetterThan(const NeedleRun& other) const {
        // Length counts first, since a longer needle rules out more places. At equal length the
        // run without the escape wins, because the escape makes the scan stop at each non-ASCII
        // byte.
        if (bytes.size() != other.bytes.size()) return bytes.size() > other.bytes.size();
        return !nonAsciiEscape && other.nonAsciiEscape;
    }
};

bool IsZeroWidth(uint16_t opcode) {
    switch (opcode) {
        case RE_GROUP_START:
        case RE_GROUP_END:
        case RE_WORD_START:
        case RE_WORD_END:
        case RE_LINE_START:
            return true;
        default:
            return false;
    }
}

// Adds one item to the run; false when the item ends it.
bool ExtendRun(const uint16_t* item, NeedleRun& run) {
    // These items take up no text, so the bytes before and after them stay adjacent: 'a', a group
    // start, 'b', a group end and 'c' give the run "abc".
    if (IsZeroWidth(item[0])) return true;
    if (item[0] == RE_CHAR) {
        if (!IsExactUnit(item[1])) return false;
        const char16_t unit = item[1];
        // One unit can add several bytes, as U+00E9 adds C3 A9.
        AppendExact(Utf16ToUtf8(std::u16string_view(&unit, 1)), run.bytes);
        return true;
    }
    CBytePrefilter::NeedleByte byte{};
    if (item[0] == RE_CLASS && ClassAsNeedleByte(item + 1, byte)) {
        run.bytes.push_back(byte);
        // The class was judged by its units below 256 only, so non-ASCII bytes have to count as
        // places for the whole needle.
        run.nonAsciiEscape = true;
        return true;
    }
    return false;
}

}  // namespace

// The needle must not be empty: the scans read the bytes at m_rare1 and m_rare2 and subtract one
// from its length. The factories return null before it comes to that.
CBytePrefilter::CBytePrefilter(std::vector<NeedleByte> needle, bool nonAsciiEscape)
    : m_nonAsciiEscape(nonAsciiEscape), m_needsNulAsDot(false) {
    for (const NeedleByte& b : needle) {
        // Folding is limited to letters because the case bit would also merge other pairs, such as
        // '@' (0x40) with the backquote (0x60).
        const bool fold = b.fold && IsAsciiLetter(b.value);
        m_value.push_back(fold ? static_cast<uint8_t>(LowerAscii(b.value)) : b.value);
        m_foldBits.push_back(fold ? kCaseBit : 0);
        m_needsNulAsDot = m_needsNulAsDot || b.value == kDot;
    }
    // The rarest byte, and the rarest other one; folded letters count both cases.
    auto commonness = [this](size_t k) { return Commonness(m_value[k]) + (m_foldBits[k] ? 5 : 0); };
    for (size_t k = 1; k < m_value.size(); ++k)
        if (commonness(k) < commonness(m_rare1)) m_rare1 = k;
    // Starts at a position other than m_rare1, so a needle of two or more bytes compares two
    // different ones; a single byte is compared twice. In an exact "the" the scores are 44, 37 and
    // 45, which picks 'h' and then 't'.
    m_rare2 = m_rare1 == 0 && m_value.size() > 1 ? 1 : 0;
    for (size_t k = 0; k < m_value.size(); ++k)
        if (k != m_rare1 && commonness(k) < commonness(m_rare2)) m_rare2 = k;
#ifdef SIFTON_X86
    m_useAvx2 = __builtin_cpu_supports("avx2");
#endif
}

std::unique_ptr<CBytePrefilter> CBytePrefilter::ForText(std::u16string_view pattern, bool caseSensitive) {
    if (pattern.empty()) return nullptr;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t unit = pattern[i];
        if (unit == 0 || unit == kReplacementCharacter) return nullptr;
        if (!IsSurrogate(unit)) continue;
        // A high surrogate followed by a low one is accepted, as the pair encodes to one UTF-8
        // sequence, and the index then skips the low half. A half without its partner rejects the
        // whole pattern.
        const bool pairs =
            unit <= 0xDBFF && i + 1 < pattern.size() && pattern[i + 1] >= 0xDC00 && pattern[i + 1] <= 0xDFFF;
        if (!pairs) return nullptr;
        ++i;
    }
    std::vector<NeedleByte> needle;
    for (char c : Utf16ToUtf8(pattern)) {
        const auto b = static_cast<uint8_t>(c);
        needle.push_back({b, !caseSensitive && IsAsciiLetter(b)});
    }
    return std::make_unique<CBytePrefilter>(std::move(needle), false);
}

std::unique_ptr<CBytePrefilter> CBytePrefilter::ForUtf16Text(std::u16string_view pattern,
                                                             bool caseSensitive) {
    if (pattern.empty()) return nullptr;
    std::vector<NeedleByte> needle;
    for (char16_t unit : pattern) {
        // The low byte goes first, so the needle fits little-endian text: 'A' becomes 41 00. The
        // scan knows nothing of units, so a place can also lie at an odd offset.
        needle.push_back({static_cast<uint8_t>(unit & 0xFF), !caseSensitive && IsAsciiLetter(unit)});
        needle.push_back({static_cast<uint8_t>(unit >> 8), false});
    }
    return std::make_unique<CBytePrefilter>(std::move(needle), false);
}

std::unique_ptr<CBytePrefilter> CBytePrefilter::ForRegExp(const CRegExp& expression) {
    if (!expression.IsCompiled()) return nullptr;
    const std::span<const uint16_t> program = expression.Program();
    // An item that ExtendRun refuses ends the current run, and the best run so far is kept; on a
    // tie the earlier one stays. With 'a', 'b', a wide class, then 'c', 'd', 'e', the needle is
    // "cde". A place is then where that run begins, which can lie behind the start of the match.
    NeedleRun best;
    NeedleRun current;
    for (size_t pc = 0; pc < program.size() && program[pc] != RE_END;
         pc += CRegExp::ItemLength(program.data() + pc)) {
        if (ExtendRun(program.data() + pc, current)) continue;
        if (current.BetterThan(best)) best = current;
        current = {};
    }
    // The last run has no item after it to end it, so it is compared here.
    if (current.BetterThan(best)) best = current;
    if (best.bytes.empty()) return nullptr;
    return std::make_unique<CBytePrefilter>(std::move(best.bytes), best.nonAsciiEscape);
}

bool CBytePrefilter::Verify(const uint8_t* at) const {
    // The fold bit is set in the text's byte before the comparison: for a folded 'k', 'K' (0x4B)
    // becomes 0x6B and matches. The caller makes sure that the whole needle fits at this address.
    for (size_t k = 0; k < m_value.size(); ++k)
        if ((at[k] | m_foldBits[k]) != m_value[k]) return false;
    return true;
}

bool CBytePrefilter::IsPlace(const uint8_t* data, size_t position, size_t end) const {
    // Tested before the length, because with the escape a non-ASCII byte is a place even where the
    // needle no longer fits.
    if (m_nonAsciiEscape && data[position] >= kAsciiLimit) return true;
    return position + m_value.size() <= end && Verify(data + position);
}

size_t CBytePrefilter::Find(const uint8_t* data, size_t from, size_t end) const {
    if (from >= end) return end;
#ifdef SIFTON_X86
    return m_useAvx2 ? FindAvx2(data, from, end) : FindSse2(data, from, end);
#else
    return FindScalar(data, from, end);
#endif
}

size_t CBytePrefilter::FindScalar(const uint8_t* data, size_t from, size_t end) const {
    const size_t r = m_rare1;
    // memchr looks for a single value, so this fast path needs a rarest byte without folding and
    // no escape.
    if (!m_nonAsciiEscape && !m_foldBits[r]) {
        for (size_t p = from; p + m_value.size() <= end;) {
            const void* hit = std::memchr(data + p + r, m_value[r], end - (p + r));
            if (!hit) return end;
            // The hit is on the rarest byte, so its offset in the needle is taken off: a hit at 12
            // with r at 2 means a start at 10. The rest of the needle may still run past the end,
            // hence the test that follows.
            const size_t start = static_cast<size_t>(static_cast<const uint8_t*>(hit) - data) - r;
            if (start + m_value.size() <= end && Verify(data + start)) return start;
            p = start + 1;
        }
        return end;
    }
    // Runs up to the last byte, not just to the last start where the needle fits, so that IsPlace
    // can report a non-ASCII byte there.
    for (size_t p = from; p < end; ++p)
        if (IsPlace(data, p, end)) return p;
    return end;
}

#ifdef SIFTON_X86
size_t CBytePrefilter::FindSse2(const uint8_t* data, size_t from, size_t end) const {
    constexpr size_t kWidth = 16;
    const __m128i value1 = _mm_set1_epi8(static_cast<char>(m_value[m_rare1]));
    const __m128i fold1 = _mm_set1_epi8(static_cast<char>(m_foldBits[m_rare1]));
    const __m128i value2 = _mm_set1_epi8(static_cast<char>(m_value[m_rare2]));
    const __m128i fold2 = _mm_set1_epi8(static_cast<char>(m_foldBits[m_rare2]));
    const size_t reach = m_value.size() - 1;
    size_t p = from;
    // The furthest load starts reach bytes after p, so the bound keeps it inside the range. A
    // needle of 4 bytes has a reach of 3 and needs 19 bytes left for a step.
    for (; p + kWidth + reach <= end; p += kWidth) {
        auto load = [&](size_t offset) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + offset));
        };
        const __m128i first = _mm_cmpeq_epi8(_mm_or_si128(load(m_rare1), fold1), value1);
        const __m128i second = _mm_cmpeq_epi8(_mm_or_si128(load(m_rare2), fold2), value2);
        auto mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(first, second)));
        // movemask takes the top bit of each byte, which is set exactly for values from 0x80 up,
        // so the bytes themselves serve as the non-ASCII mask.
        if (m_nonAsciiEscape) mask |= static_cast<uint32_t>(_mm_movemask_epi8(load(0)));
        // Clearing the lowest set bit each time tries the candidates from left to right, so the
        // first place is the one returned.
        for (; mask; mask &= mask - 1) {
            const size_t position = p + static_cast<size_t>(__builtin_ctz(mask));
            if (IsPlace(data, position, end)) return position;
        }
    }
    return FindScalar(data, p, end);
}

namespace {

// Bit k set: the two compared needle bytes fit at at + k (or, with the escape, at[k] is not ASCII).
__attribute__((target("avx2"), always_inline)) inline uint32_t CandidatesAvx2(const uint8_t* at, size_t rare1,
                                                                              __m256i value1, __m256i fold1,
                                                                              size_t rare2, __m256i value2,
                                                                              __m256i fold2, bool escape) {
    // Both loads read a full vector from their own offset, so the caller must have 32 bytes
    // available behind the larger of the two.
    const __m256i bytes1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + rare1));
    const __m256i bytes2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + rare2));
    const __m256i first = _mm256_cmpeq_epi8(_mm256_or_si256(bytes1, fold1), value1);
    const __m256i second = _mm256_cmpeq_epi8(_mm256_or_si256(bytes2, fold2), value2);
    auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(first, second)));
    if (escape)
        mask |= static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))));
    return mask;
}

}  // namespace

__attribute__((target("avx2"))) size_t CBytePrefilter::FindAvx2(const uint8_t* data, size_t from,
                                                                size_t end) const {
    // Two vectors a step, one branch for both.
    constexpr size_t kWidth = 32;
    constexpr size_t kStep = 2 * kWidth;
    const __m256i value1 = _mm256_set1_epi8(static_cast<char>(m_value[m_rare1]));
    const __m256i fold1 = _mm256_set1_epi8(static_cast<char>(m_foldBits[m_rare1]));
    const __m256i value2 = _mm256_set1_epi8(static_cast<char>(m_value[m_rare2]));
    const __m256i fold2 = _mm256_set1_epi8(static_cast<char>(m_foldBits[m_rare2]));
    const size_t reach = m_value.size() - 1;
    size_t p = from;
    // The second half loads up to p + 64 + reach, which is what the bound requires.
    for (; p + kStep + reach <= end; p += kStep) {
        const uint32_t low =
            CandidatesAvx2(data + p, m_rare1, value1, fold1, m_rare2, value2, fold2, m_nonAsciiEscape);
        const uint32_t high = CandidatesAvx2(data + p + kWidth, m_rare1, value1, fold1, m_rare2, value2,
                                             fold2, m_nonAsciiEscape);
        // The first vector fills bits 0 to 31 and the second bits 32 to 63, so bit 37 is the sixth
        // byte of the second vector. The high half is widened before the shift because shifting a
        // 32-bit value by 32 is undefined.
        for (uint64_t mask = low | uint64_t{high} << kWidth; mask; mask &= mask - 1) {
            const size_t position = p + static_cast<size_t>(__builtin_ctzll(mask));
            if (IsPlace(data, position, end)) return position;
        }
    }
    // Fewer than 64 + reach bytes remain; the SSE2 scan resumes at p, so no start position is
    // skipped.
    return FindSse2(data, p, end);
}
#endif

}  // namespace sifton
