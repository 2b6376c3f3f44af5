/*
 * Finds a brace's partner by counting depth over the raw text. BraceMatch builds a DepthCounter
 * from the brace, takes the direction from its character, and gets the text before or after it as
 * one or two pieces. A scan then skips eight bytes at a time where neither brace occurs and passes
 * the candidates to Visit. One counter serves both pieces, so the depth carries across the gap.
 */
#include "text/editing/BraceScan.h"

#include <cstdint>
#include <cstring>

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

constexpr uint64_t kEveryByteOne = 0x0101010101010101ULL;
constexpr uint64_t kEveryByteHigh = 0x8080808080808080ULL;
constexpr size_t kWordBytes = sizeof(uint64_t);

char Opposite(char ch) {
    switch (ch) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        case '>':
            return '<';
        default:
            return '\0';
    }
}

// Non-zero when some byte of word equals value (exact as a whole; the flagged bytes may not be).
uint64_t HasByte(uint64_t word, unsigned char value) {
    // A byte equal to value becomes 0 in x; subtracting one borrows into its high bit, which ~x
    // lets through: 0x28 against 0x28 gives 0x00, then 0xFF, then 0x80. The borrow can also flag a
    // 0x01 byte just above a match, so the result says whether, not where.
    const uint64_t x = word ^ (kEveryByteOne * value);
    return (x - kEveryByteOne) & ~x & kEveryByteHigh;
}

// Counts brace depth the way the component does, position by position.
class DepthCounter {
public:
    DepthCounter(const CMFCScintilla& editor, Position brace)
        : m_editor(editor),
          m_brace(static_cast<char>(editor.GetCharAt(brace))),
          m_seek(Opposite(m_brace)),
          m_braceStyle(editor.GetStyleAt(brace)),
          m_endStyled(editor.Call(Sci::SCI_GETENDSTYLED)) {}

    bool IsBrace() const { return m_seek != '\0'; }
    bool Forward() const { return m_brace == '(' || m_brace == '[' || m_brace == '{' || m_brace == '<'; }
    bool Interesting(unsigned char ch) const { return ch == Byte(m_brace) || ch == Byte(m_seek); }
    bool WordInteresting(uint64_t word) const {
        return (HasByte(word, Byte(m_brace)) | HasByte(word, Byte(m_seek))) != 0;
    }

    // True when the brace at position closes the count.
    bool Visit(Position position, char ch) {
        // Style is compared only up to the styled end; past it the stored styles say nothing yet.
        if (position <= m_endStyled && m_editor.GetStyleAt(position) != m_braceStyle) return false;
        // Whatever is not the starting brace counts as its partner, so callers must filter with
        // Interesting first.
        m_depth += ch == m_brace ? 1 : -1;
        return m_depth == 0;
    }

private:
    static unsigned char Byte(char ch) { return static_cast<unsigned char>(ch); }

    const CMFCScintilla& m_editor;
    // Must stay declared before m_seek, whose initialiser reads it.
    char m_brace;
    char m_seek;
    int m_braceStyle;
    Position m_endStyled;
    // Starts at 1 for the brace itself, which is not scanned. From the first brace of "(a(b)c)"
    // the depth goes 2, 1, 0 and the match is at offset 6.
    int m_depth = 1;
};

struct Chunk {
    Position start;
    const unsigned char* bytes;
    size_t length;
};

// The text of [start, end) as at most two pieces split at the component's gap, so reading it never
// moves the gap (which would copy the text between the gap and the range).
int SplitAtGap(const CMFCScintilla& editor, Position start, Position end, Chunk (&chunks)[2]) {
    const Position gap = editor.Call(Sci::SCI_GETGAPPOSITION);
    Position cuts[3] = {start, end, end};
    int count = 1;
    // A gap at either edge cuts nothing. Range 10 to 50 with the gap at 30 gives 10 to 30 and 30
    // to 50.
    if (gap > start && gap < end) {
        cuts[1] = gap;
        count = 2;
    }
    for (int i = 0; i < count; ++i) {
        const Position length = cuts[i + 1] - cuts[i];
        chunks[i] = {cuts[i], reinterpret_cast<const unsigned char*>(editor.GetRangePointer(cuts[i], length)),
                     static_cast<size_t>(length)};
    }
    return count;
}

uint64_t LoadWord(const unsigned char* bytes) {
    uint64_t word;
    // Copied because the scans load from unaligned addresses; byte order does not matter to a
    // yes-or-no test.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

Position ScanForward(DepthCounter& counter, const Chunk& chunk) {
    size_t i = 0;
    while (i < chunk.length) {
        // A word holding either brace is walked bytewise, retesting from each new offset; so are
        // the last bytes too few to fill a word.
        if (i + kWordBytes <= chunk.length && !counter.WordInteresting(LoadWord(chunk.bytes + i))) {
            i += kWordBytes;
            continue;
        }
        const unsigned char ch = chunk.bytes[i];
        const Position position = chunk.start + static_cast<Position>(i);
        if (counter.Interesting(ch) && counter.Visit(position, static_cast<char>(ch))) return position;
        ++i;
    }
    return -1;
}

Position ScanBackward(DepthCounter& counter, const Chunk& chunk) {
    // i is one past the next byte to read, so the word tested ends at i.
    size_t i = chunk.length;
    while (i > 0) {
        if (i >= kWordBytes && !counter.WordInteresting(LoadWord(chunk.bytes + i - kWordBytes))) {
            i -= kWordBytes;
            continue;
        }
        --i;
        const unsigned char ch = chunk.bytes[i];
        const Position position = chunk.start + static_cast<Position>(i);
        if (counter.Interesting(ch) && counter.Visit(position, static_cast<char>(ch))) return position;
    }
    return -1;
}

}  // namespace

Position BraceMatch(const CMFCScintilla& editor, Position position) {
    const Position length = editor.GetLength();
    if (position < 0 || position >= length) return -1;
    DepthCounter counter(editor, position);
    if (!counter.IsBrace()) return -1;
    Chunk chunks[2];
    if (counter.Forward()) {
        const int count = SplitAtGap(editor, position + 1, length, chunks);
        for (int i = 0; i < count; ++i) {
            const Position found = ScanForward(counter, chunks[i]);
            if (found >= 0) return found;
        }
        return -1;
    }
    const int count = SplitAtGap(editor, 0, position, chunks);
    // The later piece lies nearer the brace, so it is scanned first.
    for (int i = count - 1; i >= 0; --i) {
        const Position found = ScanBackward(counter, chunks[i]);
        if (found >= 0) return found;
    }
    return -1;
}

}  // namespace editing
