// Matching a compiled program against one line.
#include "sifton/RegExp.h"

namespace sifton {
namespace {

constexpr size_t kBitsPerCell = 8;
constexpr char16_t kWordUnitMask = 0x7F;

}  // namespace

size_t CRegExp::ItemLength(const uint16_t* item) {
    switch (item[0]) {
        case RE_CHAR:
        case RE_GROUP_START:
        case RE_GROUP_END:
        case RE_BACKREF:
            return 2;
        case RE_CLASS:
            return 1 + CLASS_CELLS;
        case RE_CLOSURE:
            return 1 + ItemLength(item + 1) + 1;
        default:
            return 1;
    }
}

bool CRegExp::ClassContains(const uint16_t* map, char16_t unit) {
    const uint8_t b = static_cast<uint8_t>(unit);
    return (map[b / kBitsPerCell] >> (b % kBitsPerCell)) & 1;
}

bool CRegExp::IsWordUnit(char16_t unit) {
    const char16_t c = unit & kWordUnitMask;
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

void CRegExp::ComputeStartFilter() {
    m_startSet.fill(false);
    m_startAnywhere = false;
    m_startAtWord = false;
    bool passedClosure = false;
    auto addItem = [this](const uint16_t* item) {
        for (int b = 0; b < 256; ++b)
            if (item[0] == RE_ANY || (item[0] == RE_CHAR && (item[1] & 0xFF) == b) ||
                (item[0] == RE_CLASS && ClassContains(item + 1, static_cast<char16_t>(b))))
                m_startSet[b] = true;
    };
    for (size_t pc = 0;; pc += ItemLength(m_program.data() + pc)) {
        const uint16_t* item = m_program.data() + pc;
        switch (item[0]) {
            case RE_GROUP_START:
            case RE_GROUP_END:
                continue;
            case RE_WORD_START:
                m_startAtWord = m_startAtWord || !passedClosure;
                continue;
            case RE_CHAR:
            case RE_ANY:
            case RE_CLASS:
                addItem(item);
                return;
            case RE_CLOSURE:
                addItem(item + 1);
                passedClosure = true;
                continue;
            default:
                // The match may be empty here (or begins with "^", which Search handles itself).
                m_startAnywhere = true;
                return;
        }
    }
}

bool CRegExp::MayStartAt(const char16_t* line, int32_t position) const {
    if (m_startAnywhere) return true;
    if (!m_startSet[line[position] & 0xFF]) return false;
    if (!m_startAtWord) return true;
    return IsWordUnit(line[position]) && (position == m_lineStart || !IsWordUnit(line[position - 1]));
}

int32_t CRegExp::Search(const char16_t* line, int32_t n, int32_t start) {
    m_matchStart = NONE;
    m_matchLength = NONE;
    m_stopped = false;
    if (!m_compiled || !line || n < 0) return NONE;
    if (start < 0) start = 0;
    if (start > n) return NONE;
    const CWideLineCharSource source(line, n);
    m_lineStart = start;
    m_matchStarts.fill(NONE);
    m_matchEnds.fill(NONE);

    const uint16_t* first = m_program.data();
    switch (first[0]) {
        case RE_END:
            return NONE;
        case RE_LINE_START:
            TryAt(source, start);
            break;
        case RE_LINE_END:
            m_matchStart = n;
            m_matchLength = 0;
            break;
        case RE_CHAR:
            for (int32_t p = start; p < n && !m_stopped; ++p)
                if (line[p] == first[1] && TryAt(source, p)) break;
            break;
        default:
            for (int32_t p = start; p < n && !m_stopped; ++p)
                if (MayStartAt(line, p) && TryAt(source, p)) break;
            break;
    }
    return m_matchStart;
}

bool CRegExp::TryAt(const CWideLineCharSource& line, int32_t position) {
    int32_t end = position;
    if (!MatchHere(line, 0, position, end)) return false;
    m_matchStart = position;
    m_matchLength = end - position;
    m_matchStarts[0] = position;
    m_matchEnds[0] = end;
    return true;
}

bool CRegExp::CountStep() {
    if (++m_steps % MATCH_STEPS_PER_STOP_CHECK == 0 && m_stop && m_stop->load(std::memory_order_relaxed))
        m_stopped = true;
    return !m_stopped;
}

bool CRegExp::ItemMatches(const uint16_t* item, char16_t unit) const {
    switch (item[0]) {
        case RE_CHAR:
            return unit == item[1];
        case RE_ANY:
            return true;
        case RE_CLASS:
            return ClassContains(item + 1, unit);
        default:
            return false;
    }
}

bool CRegExp::BackReferenceMatches(const CWideLineCharSource& line, int group, int32_t& i) const {
    const int32_t start = m_matchStarts[group];
    const int32_t end = m_matchEnds[group];
    // A group that took no part, or is still open, matches the empty text.
    if (start == NONE || end == NONE || end < start) return true;
    const int32_t length = end - start;
    if (i + length > line.Length()) return false;
    for (int32_t k = 0; k < length; ++k)
        if (line.CharAt(i + k) != line.CharAt(start + k)) return false;
    i += length;
    return true;
}

bool CRegExp::MatchHere(const CWideLineCharSource& line, size_t pc, int32_t i, int32_t& end) {
    const int32_t n = line.Length();
    for (;;) {
        if (!CountStep()) return false;
        const uint16_t* item = m_program.data() + pc;
        switch (item[0]) {
            case RE_END:
                end = i;
                return true;
            case RE_CHAR:
            case RE_ANY:
            case RE_CLASS:
                if (i >= n || !ItemMatches(item, line.CharAt(i))) return false;
                ++i;
                break;
            case RE_LINE_START:
                if (i != m_lineStart) return false;
                break;
            case RE_LINE_END:
                if (i < n) return false;
                break;
            case RE_GROUP_START:
                m_matchStarts[item[1]] = i;
                m_matchEnds[item[1]] = NONE;
                break;
            case RE_GROUP_END:
                m_matchEnds[item[1]] = i;
                break;
            case RE_WORD_START:
                if (!IsWordUnit(line.CharAt(i))) return false;
                if (i != m_lineStart && IsWordUnit(line.CharAt(i - 1))) return false;
                break;
            case RE_WORD_END:
                if (i == m_lineStart || !IsWordUnit(line.CharAt(i - 1)) || IsWordUnit(line.CharAt(i)))
                    return false;
                break;
            case RE_BACKREF:
                if (!BackReferenceMatches(line, item[1], i)) return false;
                break;
            case RE_CLOSURE:
                return MatchClosure(line, pc, i, end);
            default:
                return false;
        }
        pc += ItemLength(item);
    }
}

// The longest run first, then one unit shorter each time, down to the empty run.
bool CRegExp::MatchClosure(const CWideLineCharSource& line, size_t pc, int32_t i, int32_t& end) {
    const uint16_t* item = m_program.data() + pc + 1;
    const size_t next = pc + ItemLength(m_program.data() + pc);
    const int32_t n = line.Length();
    int32_t runEnd = i;
    if (item[0] == RE_ANY) {
        runEnd = i < n ? n : i;
    } else {
        while (runEnd < n && ItemMatches(item, line.CharAt(runEnd))) ++runEnd;
    }
    const uint16_t* following = m_program.data() + next;
    for (int32_t k = runEnd; k >= i; --k) {
        if (following[0] == RE_CHAR && (k >= n || line.CharAt(k) != following[1])) continue;
        if (MatchHere(line, next, k, end)) return true;
        if (m_stopped) return false;
    }
    return false;
}

}  // namespace sifton
