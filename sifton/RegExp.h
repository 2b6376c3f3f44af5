#pragma once
// The expression engine of the find-in-files search: compiles an expression into a program of
// 16-bit cells and finds the next match in a UTF-16 line. Items: literals, ".", "^", "$", classes,
// closures "*" and "+" of one item, up to nine groups "\(" "\)", back references "\1" to "\9",
// word boundaries "\<" "\>" and control-character escapes. Case folding covers A to Z only.
//
// Matching backtracks, longest closure run first, and the first success is the match. Without back
// references whether the rest of the program matches from a place depends on that place alone, so
// each search remembers the places that failed and tries none of them twice: a search then takes at
// most about program length x line length steps. With back references the rest also depends on the
// groups, so a line gets a budget of steps instead; a line that exhausts it is given up (too complex).
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sifton/RegExpAnchor.h"

namespace sifton {

enum RegExpOpcode : uint16_t {
    RE_END = 0,
    RE_CHAR = 1,
    RE_ANY = 2,
    RE_CLASS = 3,
    RE_LINE_START = 4,
    RE_LINE_END = 5,
    RE_GROUP_START = 6,
    RE_GROUP_END = 7,
    RE_WORD_START = 8,
    RE_WORD_END = 9,
    RE_BACKREF = 10,
    RE_CLOSURE = 11,
};

// Reads the units of a line; 0 for any index outside it.
class CRegExpCharSource {
public:
    virtual ~CRegExpCharSource() = default;
    virtual char16_t CharAt(int32_t index) const = 0;
};

class CWideLineCharSource final : public CRegExpCharSource {
public:
    CWideLineCharSource(const char16_t* units, int32_t length) : m_units(units), m_length(length) {}
    char16_t CharAt(int32_t index) const override {
        return index >= 0 && index < m_length ? m_units[index] : char16_t{0};
    }
    int32_t Length() const { return m_length; }
    const char16_t* Units() const { return m_units; }

private:
    const char16_t* m_units;
    int32_t m_length;
};

class CRegExp {
public:
    static constexpr size_t PROGRAM_CELLS = 2048;
    // A new item is refused once the program holds more cells than this.
    static constexpr size_t PROGRAM_LIMIT = 2006;
    static constexpr int MAX_GROUPS = 9;
    static constexpr size_t CLASS_CELLS = 32;

    // The search's whole-words switch has no effect on expressions, so the engine does not take it.
    explicit CRegExp(bool caseSensitive) : m_caseSensitive(caseSensitive) {}

    // nullptr on success, else the error text. An empty pattern keeps a previous program.
    const char* Compile(std::u16string_view pattern);
    bool IsCompiled() const { return m_compiled; }

    // Position of the next match at or after start, or -1. Matches lie inside the line.
    int32_t Search(const char16_t* line, int32_t n, int32_t start);
    int32_t GetMatchLength() const { return m_matchLength; }

    // Lets a search in progress end early; checked every MATCH_STEPS_PER_STOP_CHECK steps.
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    bool WasStopped() const { return m_stopped; }

    // Starts the step count (and budget) of a new line; the searches of one line share them.
    void BeginLine();
    // True once the line's searches ran out of their budget; Search then answers -1 for the line.
    bool WasTooComplex() const { return m_tooComplex; }
    // Items tried since BeginLine, each closure run length tried counting once.
    uint64_t GetStepCount() const { return m_lineSteps; }
    // Steps a line may take when the places that failed cannot be remembered: about what a search
    // of the largest program over the longest line the reader hands out (2048 x 8192 units) may
    // take when they can.
    static constexpr uint64_t LINE_STEP_BUDGET = uint64_t{1} << 24;

    std::span<const uint16_t> Program() const { return {m_program.data(), m_programLength}; }
    // Cells an item takes, its opcode included.
    static size_t ItemLength(const uint16_t* item);
    static bool ClassContains(const uint16_t* map, char16_t unit);
    static bool IsWordUnit(char16_t unit);

private:
    static constexpr uint32_t MATCH_STEPS_PER_STOP_CHECK = 0x10000;
    static constexpr int NONE = -1;

    class CCompiler;

    // What a search remembers about one closure (stamped with the search it belongs to):
    // the last run of units its item matched, [runFrom, runEnd), with the unit at runEnd not matching;
    // and per run end R, the lowest k such that the rest of the program failed from every place in
    // [k, R] (the places a closure reaching R tries).
    struct ClosureRun {
        uint32_t stamp = 0;
        int32_t runFrom = 0;
        int32_t runEnd = 0;
    };
    struct FailedFrom {
        uint32_t stamp = 0;
        int32_t low = 0;
    };
    // Memory for remembered failures: beyond this many entries a search uses the step budget.
    static constexpr size_t MEMO_ENTRY_LIMIT = size_t{1} << 21;
    // Steps, in passes over the line, that a search takes before it starts remembering failures.
    static constexpr uint64_t PLAIN_PASSES = 4;
    static constexpr uint64_t NEVER = UINT64_MAX;

    // Works out which units can begin a match, so that Search tries only there.
    void ComputeStartFilter();
    // Numbers the closures and notes whether there are back references.
    void IndexClosures();
    // Prepares the step accounting of a new search over a line of n units.
    void BeginSearch(int32_t n);
    void StartRemembering();
    // The step count at which OnStepEvent runs next: a stop check, remembering, the budget.
    void ScheduleStepEvent();
    bool OnStepEvent();
    static int32_t ScanRun(const uint16_t* item, const char16_t* units, int32_t i, int32_t limit);
    int32_t RememberedRunEnd(size_t slot, const uint16_t* item, const CWideLineCharSource& line, int32_t i);
    // The failures remembered for a closure's run end, or nullptr when the search keeps none.
    FailedFrom* FailureMemo(size_t slot, int32_t runEnd);
    bool MayStartAt(const char16_t* line, int32_t position) const;
    void SearchAnchored(const CWideLineCharSource& source, int32_t start);
    void SearchWordStarts(const CWideLineCharSource& source, int32_t start);
    bool TryAt(const CWideLineCharSource& line, int32_t position);
    bool MatchHere(const CWideLineCharSource& line, size_t pc, int32_t i, int32_t& end);
    bool MatchClosure(const CWideLineCharSource& line, size_t pc, int32_t i, int32_t& end);
    bool BackReferenceMatches(const CWideLineCharSource& line, int group, int32_t& i);
    bool ItemMatches(const uint16_t* item, char16_t unit) const;
    // Counts steps; false once the search has to end (stopped, or out of budget).
    bool CountSteps(uint64_t steps) {
        m_lineSteps += steps;
        return m_lineSteps < m_nextEvent || OnStepEvent();
    }
    bool Abandoned() const { return m_stopped || m_tooComplex; }

    std::array<int32_t, MAX_GROUPS + 1> m_matchStarts{};
    std::array<int32_t, MAX_GROUPS + 1> m_matchEnds{};
    int32_t m_lineStart = 0;
    std::array<uint16_t, PROGRAM_CELLS> m_program{};
    size_t m_programLength = 0;
    bool m_compiled = false;
    // Low bytes of the units a match can begin with (none of it applies with m_startAnywhere), and
    // whether the match must begin at a word start.
    std::array<bool, 256> m_startSet{};
    bool m_startAnywhere = true;
    bool m_startAtWord = false;
    CRegExpAnchor m_anchor;
    int32_t m_matchStart = NONE;
    int32_t m_matchLength = NONE;
    bool m_caseSensitive;
    const std::atomic<bool>* m_stop = nullptr;
    uint64_t m_lineSteps = 0;
    uint64_t m_nextStopCheck = MATCH_STEPS_PER_STOP_CHECK;
    uint64_t m_rememberFrom = NEVER;
    uint64_t m_nextEvent = MATCH_STEPS_PER_STOP_CHECK;
    int32_t m_lineLength = 0;
    bool m_stopped = false;
    bool m_tooComplex = false;

    // Closure slot of each closure's program cell; the number of closures.
    std::array<uint16_t, PROGRAM_CELLS> m_closureSlot{};
    size_t m_closures = 0;
    bool m_hasBackReferences = false;
    // Whether the current search remembers failures, else it runs on the budget.
    bool m_memoOn = false;
    bool m_budgeted = false;
    size_t m_memoStride = 0;
    uint32_t m_stamp = 0;
    std::vector<ClosureRun> m_runs;
    std::vector<FailedFrom> m_failed;
};

}  // namespace sifton
