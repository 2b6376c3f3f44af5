// Matching a compiled program against one line.
#include "sifton/RegExp.h"

#include <algorithm>
#include <new>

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

constexpr auto kWordUnits = [] {
    std::array<bool, kWordUnitMask + 1> table{};
    for (char16_t c = 0; c <= kWordUnitMask; ++c)
        table[c] =
            (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    return table;
}();

bool CRegExp::IsWordUnit(char16_t unit) {
    return kWordUnits[unit & kWordUnitMask];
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

inline bool CRegExp::MayStartAt(const char16_t* line, int32_t position) const {
    if (m_startAnywhere) return true;
    if (!m_startSet[line[position] & 0xFF]) return false;
    if (!m_startAtWord) return true;
    return IsWordUnit(line[position]) && (position == m_lineStart || !IsWordUnit(line[position - 1]));
}

void CRegExp::IndexClosures() {
    m_closures = 0;
    m_hasBackReferences = false;
    for (size_t pc = 0; m_program[pc] != RE_END; pc += ItemLength(m_program.data() + pc)) {
        if (m_program[pc] == RE_CLOSURE) m_closureSlot[pc] = static_cast<uint16_t>(m_closures++);
        if (m_program[pc] == RE_BACKREF) m_hasBackReferences = true;
    }
    m_runs.assign(m_closures, ClosureRun{});
}

void CRegExp::BeginLine() {
    m_lineSteps = 0;
    m_nextStopCheck = MATCH_STEPS_PER_STOP_CHECK;
    m_tooComplex = false;
    m_nextEvent = m_nextStopCheck;
}

// A search starts as plain backtracking; only one that runs longer than a few passes over the line
// starts remembering failures (or, with back references, counts against the budget from the start).
void CRegExp::BeginSearch(int32_t n) {
    m_memoOn = false;
    m_budgeted = m_hasBackReferences;
    m_lineLength = n;
    m_rememberFrom = NEVER;
    if (m_closures > 0 && !m_hasBackReferences)
        m_rememberFrom = m_lineSteps + PLAIN_PASSES * (static_cast<uint64_t>(n) + 1);
    ScheduleStepEvent();
}

void CRegExp::StartRemembering() {
    const size_t stride = static_cast<size_t>(m_lineLength) + 1;
    const size_t entries = m_closures * stride;
    try {
        if (entries > MEMO_ENTRY_LIMIT) throw std::bad_alloc();
        // Grows to the longest line once; stale entries carry older stamps.
        if (m_failed.size() < entries) m_failed.resize(entries);
    } catch (const std::bad_alloc&) {
        m_budgeted = true;
        return;
    }
    if (++m_stamp == 0) {
        // Wrapped round: no old entry may look current.
        for (ClosureRun& run : m_runs) run.stamp = 0;
        for (FailedFrom& failed : m_failed) failed.stamp = 0;
        m_stamp = 1;
    }
    m_memoStride = stride;
    m_memoOn = true;
}

void CRegExp::ScheduleStepEvent() {
    m_nextEvent = std::min(m_nextStopCheck, m_rememberFrom);
    if (m_budgeted) m_nextEvent = std::min(m_nextEvent, LINE_STEP_BUDGET + 1);
}

bool CRegExp::OnStepEvent() {
    if (m_lineSteps >= m_nextStopCheck) {
        m_nextStopCheck = m_lineSteps + MATCH_STEPS_PER_STOP_CHECK;
        if (m_stop && m_stop->load(std::memory_order_relaxed)) m_stopped = true;
    }
    if (m_lineSteps >= m_rememberFrom) {
        m_rememberFrom = NEVER;
        StartRemembering();
    }
    if (m_budgeted && m_lineSteps > LINE_STEP_BUDGET) m_tooComplex = true;
    ScheduleStepEvent();
    return !Abandoned();
}

int32_t CRegExp::Search(const char16_t* line, int32_t n, int32_t start) {
    m_matchStart = NONE;
    m_matchLength = NONE;
    m_stopped = false;
    if (!m_compiled || !line || n < 0 || m_tooComplex) return NONE;
    if (start < 0) start = 0;
    if (start > n) return NONE;
    const CWideLineCharSource source(line, n);
    m_lineStart = start;
    m_matchStarts.fill(NONE);
    m_matchEnds.fill(NONE);
    BeginSearch(n);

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
            if (m_anchor.Exists()) {
                SearchAnchored(source, start);
                break;
            }
            // Only a try can stop or give up the search, so the scan for the unit runs on its own.
            for (int32_t p = start; p < n; ++p) {
                p = static_cast<int32_t>(std::find(line + p, line + n, first[1]) - line);
                if (p == n || TryAt(source, p) || Abandoned()) break;
            }
            break;
        default:
            if (m_anchor.Exists()) {
                SearchAnchored(source, start);
                break;
            }
            if (m_startAtWord && !m_startAnywhere) {
                SearchWordStarts(source, start);
                break;
            }
            for (int32_t p = start; p < n; ++p)
                if (MayStartAt(line, p) && (TryAt(source, p) || Abandoned())) break;
            break;
    }
    return m_matchStart;
}

// Tries only the places from which the items before the anchor reach one of its occurrences, in
// order; every other place cannot begin a match.
void CRegExp::SearchAnchored(const CWideLineCharSource& source, int32_t start) {
    const char16_t* line = source.Units();
    const int32_t n = source.Length();
    int32_t untried = start;
    for (int32_t q = m_anchor.Find(line, n, start); q < n; q = m_anchor.Find(line, n, q + 1)) {
        for (int32_t p = m_anchor.ReachFrom(line, q, untried); p <= q; ++p)
            if (MayStartAt(line, p) && (TryAt(source, p) || Abandoned())) return;
        untried = q + 1;
    }
}

// Tries only word starts: past a word start the rest of its word is passed over in one go, since no
// place inside a word begins one.
void CRegExp::SearchWordStarts(const CWideLineCharSource& source, int32_t start) {
    const char16_t* line = source.Units();
    const int32_t n = source.Length();
    for (int32_t p = start; p < n;) {
        while (p < n && !IsWordUnit(line[p])) ++p;
        if (p == n) return;
        if (m_startSet[line[p] & 0xFF] && (TryAt(source, p) || Abandoned())) return;
        while (p < n && IsWordUnit(line[p])) ++p;
    }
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

bool CRegExp::BackReferenceMatches(const CWideLineCharSource& line, int group, int32_t& i) {
    const int32_t start = m_matchStarts[group];
    const int32_t end = m_matchEnds[group];
    // A group that took no part, or is still open, matches the empty text.
    if (start == NONE || end == NONE || end < start) return true;
    const int32_t length = end - start;
    if (i + length > line.Length()) return false;
    if (!CountSteps(static_cast<uint64_t>(length))) return false;
    for (int32_t k = 0; k < length; ++k)
        if (line.CharAt(i + k) != line.CharAt(start + k)) return false;
    i += length;
    return true;
}

bool CRegExp::MatchHere(const CWideLineCharSource& line, size_t pc, int32_t i, int32_t& end) {
    const int32_t n = line.Length();
    for (;;) {
        if (!CountSteps(1)) return false;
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

// The end of the run of units in [i, limit) that a closure's item matches.
inline int32_t CRegExp::ScanRun(const uint16_t* item, const char16_t* units, int32_t i, int32_t limit) {
    int32_t end = i;
    switch (item[0]) {
        case RE_ANY:
            return limit > i ? limit : i;
        case RE_CHAR:
            while (end < limit && units[end] == item[1]) ++end;
            return end;
        default:
            while (end < limit && ClassContains(item + 1, units[end])) ++end;
            return end;
    }
}

// As ScanRun up to the line's end, through the run this search last found for the closure: a scan
// that reaches that run's start ends where it ends.
int32_t CRegExp::RememberedRunEnd(size_t slot, const uint16_t* item, const CWideLineCharSource& line,
                                  int32_t i) {
    ClosureRun& run = m_runs[slot];
    const bool known = run.stamp == m_stamp;
    if (known && run.runFrom <= i && i <= run.runEnd) return run.runEnd;
    if (known && i < run.runFrom && ScanRun(item, line.Units(), i, run.runFrom) == run.runFrom) {
        run.runFrom = i;
        return run.runEnd;
    }
    run = ClosureRun{m_stamp, i, ScanRun(item, line.Units(), i, line.Length())};
    return run.runEnd;
}

CRegExp::FailedFrom* CRegExp::FailureMemo(size_t slot, int32_t runEnd) {
    if (!m_memoOn) return nullptr;
    return &m_failed[slot * m_memoStride + static_cast<size_t>(runEnd)];
}

// The longest run first, then one unit shorter each time, down to the empty run. Every place from i
// to the run's end lies in the same run, so places that already failed for this run are skipped.
bool CRegExp::MatchClosure(const CWideLineCharSource& line, size_t pc, int32_t i, int32_t& end) {
    const uint16_t* item = m_program.data() + pc + 1;
    const size_t next = pc + ItemLength(m_program.data() + pc);
    const size_t slot = m_closureSlot[pc];
    const int32_t n = line.Length();
    const int32_t runEnd =
        m_memoOn ? RememberedRunEnd(slot, item, line, i) : ScanRun(item, line.Units(), i, n);
    FailedFrom* failed = FailureMemo(slot, runEnd);
    int32_t k = runEnd;
    if (failed && failed->stamp == m_stamp) {
        if (failed->low <= i) return false;
        k = failed->low - 1;
    }
    const uint16_t* following = m_program.data() + next;
    const bool literalFollows = following[0] == RE_CHAR;
    // Inside the run every unit is one the item matches, so a literal the item never matches can
    // only follow at the run's end: the places before it fail at once (and count as the scan would).
    if (literalFollows && !ItemMatches(item, following[1]) && k == runEnd) {
        const bool fits = k < n && line.CharAt(k) == following[1];
        if (fits && (!CountSteps(1) || MatchHere(line, next, k, end))) return !Abandoned();
        if (Abandoned() || !CountSteps(static_cast<uint64_t>(k - i) + (fits ? 0 : 1))) return false;
        if (failed) *failed = FailedFrom{m_stamp, i};
        return false;
    }
    for (; k >= i; --k) {
        const int32_t from = k;
        // Places where the literal that follows cannot match are passed over in one go.
        if (literalFollows)
            while (k >= i && line.CharAt(k) != following[1]) --k;
        if (!CountSteps(static_cast<uint64_t>(from - std::max(k, i)) + 1)) return false;
        if (k < i) break;
        if (MatchHere(line, next, k, end)) return true;
        if (Abandoned()) return false;
    }
    if (failed) *failed = FailedFrom{m_stamp, i};
    return false;
}

}  // namespace sifton
