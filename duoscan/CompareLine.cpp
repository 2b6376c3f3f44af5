/*
 * Keeps the lines of a comparison in chunks taken from a memory pool, each line with a 32-bit hash
 * of its text. Append cuts the text at its first zero byte, has StoreText copy it and HashLine
 * hash it, and enters the line without a partner. A line refers to its text by a number made of
 * chunk index and offset, not by a pointer.
 */
#include "duoscan/CompareLine.h"

#include "duoscan/EngineError.h"

#include <cstring>

namespace duoscan {
namespace {
constexpr uint32_t kHashMultiplier = 6293815;
constexpr uint32_t kMultiplier2 = kHashMultiplier * kHashMultiplier;
constexpr uint32_t kMultiplier4 = kMultiplier2 * kMultiplier2;

uint32_t Term(const char* text, size_t i, uint32_t power) {
    // The byte is sign-extended whatever the platform's plain char is: E9 counts as -23, so hashes
    // agree everywhere.
    const auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    return c * static_cast<uint32_t>(i + 1) * power;
}
}  // namespace

// The sum over the bytes c_i (signed) of c_i * i * 6293815^i, in wrapping 32-bit arithmetic. Four
// terms at a time, so the powers do not wait on each other.
uint32_t HashLine(const char* text, size_t length) {
    uint32_t hash = 0;
    uint32_t p0 = kHashMultiplier;
    uint32_t p1 = kMultiplier2;
    uint32_t p2 = kMultiplier2 * kHashMultiplier;
    uint32_t p3 = kMultiplier4;
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        hash += Term(text, i, p0) + Term(text, i + 1, p1) + Term(text, i + 2, p2) + Term(text, i + 3, p3);
        p0 *= kMultiplier4;
        p1 *= kMultiplier4;
        p2 *= kMultiplier4;
        p3 *= kMultiplier4;
    }
    // Takes the last 0 to 3 bytes. For 6 bytes the loop above did four, leaving p0 at the fifth
    // power, right for the fifth byte.
    for (; i < length; ++i) {
        hash += Term(text, i, p0);
        p0 *= kHashMultiplier;
    }
    return hash;
}

uint32_t HashLine(const char* text) {
    return HashLine(text, std::strlen(text));
}

uint32_t LineList::StoreText(const char* text, size_t length) {
    const size_t need = length + 1;
    if (need > TEXT_CHUNK_SIZE) throw EngineOutOfMemory{};
    // A text never spans two chunks; when it does not fit, the rest of the current chunk stays
    // unused.
    if (m_textUsed + need > TEXT_CHUNK_SIZE) {
        if (m_textChunks.size() == MAX_TEXT_CHUNKS) throw EngineOutOfMemory{};
        m_textChunks.push_back(static_cast<char*>(Require(m_pool.Allocate(TEXT_CHUNK_SIZE))));
        m_textUsed = 0;
    }
    char* stored = m_textChunks.back() + m_textUsed;
    std::memcpy(stored, text, length);
    stored[length] = '\0';
    const auto ref = static_cast<uint32_t>(((m_textChunks.size() - 1) << TEXT_OFFSET_BITS) | m_textUsed);
    m_textUsed += need;
    return ref;
}

void LineList::Append(const char* text, size_t length) {
    if (const void* nul = std::memchr(text, '\0', length)) length = static_cast<const char*>(nul) - text;
    // NO_LINE stands for "no partner", so it must never become the index of a line.
    if (m_count == NO_LINE) throw EngineOutOfMemory{};
    if (m_count % LINES_PER_CHUNK == 0) {
        auto* chunk =
            static_cast<CompareLine*>(Require(m_pool.Allocate(LINES_PER_CHUNK * sizeof(CompareLine))));
        m_chunks.push_back(chunk);
    }
    CompareLine& line = m_chunks.back()[m_count % LINES_PER_CHUNK];
    line.text = StoreText(text, length);
    line.hash = HashLine(text, length);
    line.partner = NO_LINE;
    ++m_count;
}

}  // namespace duoscan
