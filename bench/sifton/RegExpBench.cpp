// Times the expression engine alone: expressions that used to backtrack without end, on lines of
// the longest length the reader hands out, and everyday expressions on ordinary source lines.
//
//   sifton_regexp_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sifton/RegExp.h"

namespace {

constexpr size_t kLongestLine = 8192;

std::u16string Cycle(std::u16string_view piece, size_t length) {
    std::u16string line;
    while (line.size() < length) line += piece;
    line.resize(length);
    return line;
}

// Every hit of the line, as the expression matcher walks it.
int64_t CountHits(sifton::CRegExp& re, const std::u16string& line) {
    const auto n = static_cast<int32_t>(line.size());
    int64_t hits = 0;
    re.BeginLine();
    for (int32_t start = 0; start <= n;) {
        const int32_t position = re.Search(line.c_str(), n, start);
        if (position < 0) break;
        ++hits;
        const int32_t length = re.GetMatchLength();
        start = position + (length > 0 ? length : 1);
    }
    return hits;
}

void SearchLines(benchmark::State& state, const char16_t* pattern, bool caseSensitive,
                 const std::vector<std::u16string>& lines) {
    sifton::CRegExp re(caseSensitive);
    if (re.Compile(pattern)) {
        state.SkipWithError("does not compile");
        return;
    }
    int64_t hits = 0;
    size_t units = 0;
    for (auto _ : state) {
        for (const std::u16string& line : lines) {
            hits += CountHits(re, line);
            units += line.size();
        }
    }
    state.counters["hits/iteration"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["too complex"] = re.WasTooComplex();
    state.SetBytesProcessed(static_cast<int64_t>(units * sizeof(char16_t)));
}

std::vector<std::u16string> Long(std::u16string line) {
    return {std::move(line)};
}

// A few hundred lines of C as the corpus holds them.
std::vector<std::u16string> SourceLines() {
    const char16_t* samples[] = {
        u"struct list_head {\n",
        u"#define PTHREAD_MUTEX_INITIALIZER 0x0\n",
        u"static inline size_t buffer_length(const struct buffer *b) { return b->length; }\n",
        u"    pthread_mutex_lock(&state->mutex_lock); /* held until the value is stored */\n",
        u"typedef unsigned long int uint64_t;\n",
        u"extern int fprintf (FILE *__restrict __stream, const char *__restrict __format, ...);\n",
        u"\n",
        u"    if (errno == ENOMEM || errno == EINVAL) return -1;\n"};
    std::vector<std::u16string> lines;
    for (int k = 0; k < 50; ++k)
        for (const char16_t* sample : samples) lines.emplace_back(sample);
    return lines;
}

}  // namespace

// The expressions that backtracked without end, each on one line of 8,192 units.
BENCHMARK_CAPTURE(SearchLines, any_closures_x_on_letters, u".*.*.*x", true,
                  Long(std::u16string(kLongestLine, u'a')))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLines, letters_apart_on_abc, u"a.*b.*c.*d", true, Long(Cycle(u"abc", kLongestLine)))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLines, csv_fields_on_a_csv_line, u"=.*,.*,.*;", true,
                  Long(u"key=" + Cycle(u"12,", kLongestLine - 4)))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLines, letter_closures_on_letters, u"a*a*a*a*a*a*a*a*b", true,
                  Long(std::u16string(kLongestLine, u'a')))
    ->Unit(benchmark::kMillisecond);
// With a back reference the line runs out of its budget.
BENCHMARK_CAPTURE(SearchLines, back_reference_runaway, u"\\(a*\\)a*a*a*a*a*a*\\1b", true,
                  Long(std::u16string(kLongestLine, u'a')))
    ->Unit(benchmark::kMillisecond);

// Everyday expressions on 400 ordinary lines.
BENCHMARK_CAPTURE(SearchLines, struct_name, u"struct [a-z_]+ \\{", true, SourceLines())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchLines, define_hex, u"#define [A-Z_]+ +0x[0-9a-fA-F]+", true, SourceLines())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchLines, words_ending_t, u"\\<[a-z]+_t\\>", true, SourceLines())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchLines, ignore_case_mutex, u"mutex_[a-z]+", false, SourceLines())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchLines, call_with_arguments, u"[a-z_]+(.*)", true, SourceLines())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchLines, back_reference_letters, u"\\([a-z]\\)\\1", true, SourceLines())
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
