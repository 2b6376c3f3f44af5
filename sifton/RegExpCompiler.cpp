// Compiling an expression into the engine's program.
#include <algorithm>
#include <vector>

#include "sifton/CharClass.h"
#include "sifton/RegExp.h"

namespace sifton {
namespace {

// Static strings: Compile hands one of them back as its error, and null means success.
constexpr const char* kNoPrevious = "No previous regular expression";
constexpr const char* kTooLong = "Pattern too long";
constexpr const char* kEmptyClosure = "Empty closure";
constexpr const char* kIllegalClosure = "Illegal closure";
constexpr const char* kCyclical = "Cyclical reference";
constexpr const char* kUndetermined = "Undetermined reference";
constexpr const char* kNullWord = "Null pattern inside \\<\\>";
constexpr const char* kTooManyGroups = "Too many \\(\\) pairs";
constexpr const char* kNullGroup = "Null pattern inside \\(\\)";
constexpr const char* kUnmatchedClose = "Unmatched \\)";
constexpr const char* kMissingBracket = "Missing ]";
constexpr const char* kUnmatchedOpen = "Unmatched \\(";

// A class map keeps eight members in each 16-bit program cell, so the 256 low bytes take 32 cells
// and the upper half of a cell stays zero.
constexpr size_t kBitsPerCell = 8;
constexpr uint16_t kCellMask = 0xFF;

// The unit of a control-character escape letter, or 0 for any other character.
char16_t ControlEscape(char16_t c) {
    switch (c) {
        case u'a':
            return 7;
        case u'b':
            return 8;
        case u'f':
            return 12;
        case u'n':
            return 10;
        case u'r':
            return 13;
        case u't':
            return 9;
        case u'v':
            return 11;
        default:
            return 0;
    }
}

// These items take exactly one unit. After a group, a back reference or a word mark, "*" is an
// illegal closure.
bool CanRepeat(uint16_t opcode) {
    return opcode == RE_CHAR || opcode == RE_ANY || opcode == RE_CLASS;
}

}  // namespace

// Translates the pattern in one pass straight into the engine's program. Run hands each position
// to CompileItem, which leaves m_pos on the last unit it used, and m_previous remembers where the
// latest item starts so that a closure can rewrite it. An object serves one Run, since its groups
// and flags are not reset.
class CRegExp::CCompiler {
public:
    CCompiler(CRegExp& engine, std::u16string_view pattern) : m_re(engine), m_pattern(pattern) {}

    const char* Run() {
        for (m_pos = 0; m_pos < m_pattern.size(); ++m_pos) {
            if (m_re.m_programLength > PROGRAM_LIMIT) return kTooLong;
            const size_t itemStart = m_re.m_programLength;
            bool newItem = true;
            if (const char* error = CompileItem(newItem)) return error;
            if (m_overflow) return kTooLong;
            // A closure sets m_previous itself: itemStart lies past the start of an item that "*"
            // has just wrapped.
            if (newItem) m_previous = static_cast<int>(itemStart);
        }
        if (!m_openGroups.empty()) return kUnmatchedOpen;
        Emit(RE_END);
        // The final RE_END may itself be the cell that does not fit.
        return m_overflow ? kTooLong : nullptr;
    }

private:
    const char* CompileItem(bool& newItem) {
        const char16_t c = m_pattern[m_pos];
        switch (c) {
            case u'.':
                Emit(RE_ANY);
                return nullptr;
            case u'^':
                // Away from the first unit "^" is a literal, as in "a^b"; "$" is one unless it is
                // the last unit.
                m_pos == 0 ? Emit(RE_LINE_START) : EmitLiteral(c);
                return nullptr;
            case u'$':
                m_pos + 1 == m_pattern.size() ? Emit(RE_LINE_END) : EmitLiteral(c);
                return nullptr;
            case u'[':
                return CompileClass();
            case u'*':
            case u'+':
                return CompileClosure(c == u'+', newItem);
            case u'\\':
                return CompileEscape();
            default:
                EmitLiteral(c);
                return nullptr;
        }
    }

    uint16_t PreviousOpcode() const {
        return m_previous < 0 ? static_cast<uint16_t>(RE_END) : m_re.m_program[m_previous];
    }

    // Wraps the latest item as RE_CLOSURE, item, RE_END. For "+" the item is first repeated, so
    // that one copy stays compulsory: "a+" ends up as RE_CHAR a, RE_CLOSURE, RE_CHAR a, RE_END,
    // with the closure at cell 2.
    const char* CompileClosure(bool plus, bool& newItem) {
        if (m_previous < 0) return kEmptyClosure;
        const uint16_t previous = PreviousOpcode();
        // A further "*" or "+" changes nothing: "a**" is "a*", and "a+*" still needs one a.
        if (previous == RE_CLOSURE) {
            newItem = false;
            return nullptr;
        }
        if (!CanRepeat(previous)) return kIllegalClosure;
        auto& program = m_re.m_program;
        size_t itemStart = static_cast<size_t>(m_previous);
        const size_t itemLength = m_re.m_programLength - itemStart;
        if (plus) {
            for (size_t k = 0; k < itemLength; ++k) Emit(program[itemStart + k]);
            itemStart += itemLength;
        }
        // If repeating the item overflowed, the program is full and this fails too, so no cells
        // are shifted from an itemStart beyond the written ones.
        if (!Reserve(2)) return kTooLong;
        std::copy_backward(program.begin() + itemStart, program.begin() + m_re.m_programLength,
                           program.begin() + m_re.m_programLength + 1);
        program[itemStart] = RE_CLOSURE;
        ++m_re.m_programLength;
        Emit(RE_END);
        newItem = false;
        m_previous = static_cast<int>(itemStart);
        return nullptr;
    }

    const char* CompileEscape() {
        if (m_pos + 1 >= m_pattern.size()) {
            // A trailing backslash stands for itself.
            Emit(RE_CHAR, u'\\');
            return nullptr;
        }
        const char16_t c = m_pattern[++m_pos];
        if (c >= u'1' && c <= u'9') return CompileBackReference(c - u'0');
        switch (c) {
            case u'<':
                Emit(RE_WORD_START);
                return nullptr;
            case u'>':
                if (PreviousOpcode() == RE_WORD_START) return kNullWord;
                Emit(RE_WORD_END);
                return nullptr;
            case u'(':
                if (m_nextGroup > MAX_GROUPS) return kTooManyGroups;
                // Groups are numbered as they open and closed innermost first: "\(a\(b\)\)" emits
                // start 1, start 2, end 2, end 1 around its letters.
                m_openGroups.push_back(m_nextGroup);
                Emit(RE_GROUP_START, static_cast<uint16_t>(m_nextGroup++));
                return nullptr;
            case u')':
                if (PreviousOpcode() == RE_GROUP_START) return kNullGroup;
                if (m_openGroups.empty()) return kUnmatchedClose;
                Emit(RE_GROUP_END, static_cast<uint16_t>(m_openGroups.back()));
                m_openGroups.pop_back();
                return nullptr;
            default: {
                const char16_t control = ControlEscape(c);
                Emit(RE_CHAR, control ? control : c);
                return nullptr;
            }
        }
    }

    const char* CompileBackReference(int group) {
        if (!m_openGroups.empty() && m_openGroups.back() == group) return kCyclical;
        // m_nextGroup is the number the next "\(" will get: after "\(a\)" it is 2, so "\1" passes
        // and "\2" does not.
        if (group >= m_nextGroup) return kUndetermined;
        Emit(RE_BACKREF, static_cast<uint16_t>(group));
        return nullptr;
    }

    // "[" ... "]": members by the low byte of their units; "^" first negates.
    const char* CompileClass() {
        m_class.fill(0);
        size_t j = m_pos + 1;
        auto at = [this](size_t k) { return k < m_pattern.size() ? m_pattern[k] : char16_t{0}; };
        const bool negated = j < m_pattern.size() && at(j) == u'^';
        if (negated) ++j;
        bool haveMember = false;
        char16_t member = 0;
        auto add = [&](char16_t unit) {
            AddToClass(unit);
            member = unit;
            haveMember = true;
        };
        // In front, "-" and "]" are members instead of a range or the end: "[]a]" holds "]" and
        // "a".
        if (j < m_pattern.size() && at(j) == u'-') add(m_pattern[j++]);
        if (j < m_pattern.size() && at(j) == u']') add(m_pattern[j++]);
        for (;;) {
            if (j >= m_pattern.size()) return kMissingBracket;
            const char16_t c = m_pattern[j];
            if (c == u']') break;
            // In "[a-]" no end of range follows the "-", so it falls through and becomes a member.
            if (c == u'-' && haveMember && j + 1 < m_pattern.size() && at(j + 1) != u']') {
                const char16_t last = m_pattern[j + 1];
                // The first unit is already in, so "[a-f]" adds b to f here, and a reversed range
                // adds nothing. The counter is 32 bits wide because a char16_t could not pass a
                // last of 0xFFFF, and the loop would not end.
                for (uint32_t u = uint32_t{member} + 1; u <= last; ++u) AddToClass(static_cast<char16_t>(u));
                member = last;
                j += 2;
                continue;
            }
            if (c == u'\\' && j + 1 < m_pattern.size()) {
                const char16_t escaped = m_pattern[j + 1];
                const char16_t control = ControlEscape(escaped);
                add(control ? control : escaped);
                j += 2;
                continue;
            }
            add(c);
            ++j;
        }
        // Negating after both cases were added makes "[^a]" exclude A as well when case is
        // ignored. The mask clears the upper bits that ~ sets.
        if (negated)
            for (uint16_t& cell : m_class) cell = static_cast<uint16_t>(~cell & kCellMask);
        Emit(RE_CLASS);
        for (uint16_t cell : m_class) Emit(cell);
        // Left on the "]", which Run's ++m_pos then passes.
        m_pos = j;
        return nullptr;
    }

    void SetClassBit(uint8_t b) {
        m_class[b / kBitsPerCell] |= static_cast<uint16_t>(1u << (b % kBitsPerCell));
    }

    // The map knows low bytes alone: U+0141 sets the same bit as "A" (0x41), bit 1 of cell 8.
    void AddToClass(char16_t unit) {
        SetClassBit(static_cast<uint8_t>(unit));
        if (!m_re.m_caseSensitive && IsAsciiLetter(unit)) SetClassBit(static_cast<uint8_t>(OtherCase(unit)));
    }

    // When case is ignored even a digit becomes a class with a whole map, so such a pattern fills
    // the program much sooner than RE_CHAR with its one operand.
    void EmitLiteral(char16_t unit) {
        if (m_re.m_caseSensitive) {
            Emit(RE_CHAR, unit);
            return;
        }
        m_class.fill(0);
        AddToClass(unit);
        Emit(RE_CLASS);
        for (uint16_t cell : m_class) Emit(cell);
    }

    bool Reserve(size_t cells) {
        if (m_re.m_programLength + cells <= PROGRAM_CELLS) return true;
        // Stays set once raised, so the emitters need not report failure: Run reads it after each
        // item.
        m_overflow = true;
        return false;
    }

    void Emit(uint16_t cell) {
        if (!Reserve(1)) return;
        m_re.m_program[m_re.m_programLength++] = cell;
    }
    void Emit(uint16_t opcode, uint16_t operand) {
        Emit(opcode);
        Emit(operand);
    }

    CRegExp& m_re;
    std::u16string_view m_pattern;
    size_t m_pos = 0;
    int m_previous = -1;
    int m_nextGroup = 1;
    std::vector<int> m_openGroups;
    std::array<uint16_t, CLASS_CELLS> m_class{};
    bool m_overflow = false;
};

const char* CRegExp::Compile(std::u16string_view pattern) {
    pattern = pattern.substr(0, pattern.find(u'\0'));
    // An empty pattern keeps the last program in use, provided that it compiled.
    if (pattern.empty()) return m_compiled ? nullptr : kNoPrevious;
    // Cleared before the program is overwritten, so that after a failure an empty pattern gets
    // kNoPrevious instead of a half-built program.
    m_compiled = false;
    m_programLength = 0;
    const char* error = CCompiler(*this, pattern).Run();
    if (error) {
        m_programLength = 0;
        return error;
    }
    m_compiled = true;
    ComputeStartFilter();
    IndexClosures();
    // The anchor stores pointers into the program, so it is computed after the last cell is
    // written, and again for each new program.
    m_anchor.Compute(Program());
    return nullptr;
}

}  // namespace sifton
