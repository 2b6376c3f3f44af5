/*
 * Takes from a compiled program the byte strings that a match cannot do without, and tests raw
 * bytes for them. RequiredAsciiRuns builds the list and HoldsEveryRun checks it: a missing run
 * rules a match out, while finding them all does not prove one.
 */
#include "sifton/RequiredLiterals.h"

#include <cstring>
#include <string_view>

#include "sifton/RegExp.h"

namespace sifton {
namespace {

constexpr uint16_t kAsciiLimit = 0x80;
constexpr size_t kShortestRun = 2;

// A class, the form a plain literal takes when case is ignored, fails here and so ends a run.
bool IsPlainAscii(const uint16_t* item) {
    return item[0] == RE_CHAR && item[1] != 0 && item[1] < kAsciiLimit && item[1] != u'.';
}

// Items that match no unit: they leave a run whole.
bool IsZeroWidth(uint16_t opcode) {
    return opcode == RE_GROUP_START || opcode == RE_GROUP_END || opcode == RE_WORD_START ||
           opcode == RE_WORD_END || opcode == RE_LINE_START;
}

}  // namespace

std::vector<std::string> RequiredAsciiRuns(std::span<const uint16_t> program) {
    std::vector<std::string> runs;
    std::string run;
    // For "ab*cde" the closure ends the run "a", which is too short to keep, and "cde" is left.
    auto closeRun = [&] {
        if (run.size() >= kShortestRun) runs.push_back(run);
        run.clear();
    };
    for (size_t pc = 0; pc < program.size() && program[pc] != RE_END;
         pc += CRegExp::ItemLength(&program[pc])) {
        const uint16_t* item = &program[pc];
        if (IsZeroWidth(item[0])) continue;
        if (IsPlainAscii(item)) {
            run += static_cast<char>(item[1]);
            continue;
        }
        closeRun();
    }
    closeRun();
    return runs;
}

bool HoldsEveryRun(const std::vector<std::string>& runs, const uint8_t* data, size_t length) {
    const std::string_view text(reinterpret_cast<const char*>(data), length);
    // Runs may be found in any order and may overlap; an empty list passes any text.
    for (const std::string& run : runs)
        if (text.find(run) == std::string_view::npos) return false;
    return true;
}

}  // namespace sifton
