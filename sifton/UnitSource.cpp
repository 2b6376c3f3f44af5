/*
 * Supplies file data in a chain: raw reads, optionally preceded by bytes already held, then
 * pairing into UTF-16 units. A Fill may return less than it has room for, and only 0 means the
 * end, so callers repeat until then.
 */
#include "sifton/UnitSource.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace sifton {

size_t CFileByteSource::Fill(uint8_t* destination, size_t max) {
    if (m_ended || max == 0) return 0;
    for (;;) {
        const ssize_t got = ::read(m_fd, destination, max);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            m_ended = true;
            return 0;
        }
        m_delivered += got;
        // A short read before the recorded size is reached does not end the file, so the next call
        // reads on.
        m_ended = static_cast<size_t>(got) < max && m_delivered >= m_size;
        return static_cast<size_t>(got);
    }
}

size_t CPrefixedByteSource::Fill(uint8_t* destination, size_t max) {
    if (m_prefix.empty()) return m_rest.Fill(destination, max);
    const size_t count = std::min(max, m_prefix.size());
    std::memcpy(destination, m_prefix.data(), count);
    m_prefix = m_prefix.subspan(count);
    return count;
}

size_t CUtf16Source::Fill(char16_t* destination, size_t max) {
    if (max == 0) return 0;
    // The bytes go straight into the units' memory, after an odd byte left from the last read.
    auto* bytes = reinterpret_cast<uint8_t*>(destination);
    const size_t room = max * sizeof(char16_t);
    size_t have = 0;
    if (m_hasOddByte) bytes[have++] = m_oddByte;
    size_t got;
    // One byte makes no unit, and returning 0 would look like the end, so reading repeats until
    // two bytes are there or the source has no more.
    do {
        got = m_bytes.Fill(bytes + have, room - have);
        have += got;
    } while (got > 0 && have < sizeof(char16_t));
    if (have < sizeof(char16_t)) return 0;
    const size_t units = have / sizeof(char16_t);
    m_hasOddByte = have % sizeof(char16_t) != 0;
    if (m_hasOddByte) m_oddByte = bytes[have - 1];
    constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;
    // Units already stand right when the data's byte order is the host's.
    if (m_swap == kLittleEndianHost)
        for (size_t k = 0; k < units; ++k)
            destination[k] = static_cast<char16_t>(__builtin_bswap16(destination[k]));
    return units;
}

}  // namespace sifton
