// Command-line driver of libsifton for the benchmarks: runs one search and writes every hit as
// "path:line:column:text" (UTF-8) to standard output, or only "path:line" with --pairs.
//   sifton_find [-i] [-w] [-E] [-r] [--pairs] [--quiet] [--stop-after MS] PATTERN MASKS FOLDER
// -i ignores case, -w whole words, -E regular expression, -r sub-folders. --quiet formats each hit
// and discards it. --stop-after stops the search after MS milliseconds and reports on standard
// error how long the search took to finish after the stop.
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/MessageBox.h"
#include "sifton/FindInFiles.h"

namespace {

// A growing byte buffer that is written through a pointer, without zero-filling what it adds.
class OutputBuffer {
public:
    // Keeps the memory, so a buffer reused for many hits stops allocating once it has held the
    // longest one.
    void Clear() { m_length = 0; }
    // Returns the place to write at, with room for the requested bytes, but leaves the length
    // alone until Commit or Append moves it. Growing to twice the need keeps reallocation rare:
    // with 10 bytes held and 100 more wanted, a capacity of 64 becomes 220. Growth moves the
    // block, so pointers taken earlier are no longer valid.
    char* Reserve(size_t more) {
        if (m_length + more > m_capacity) {
            m_capacity = 2 * (m_length + more);
            auto bigger = std::make_unique_for_overwrite<char[]>(m_capacity);
            std::memcpy(bigger.get(), m_data.get(), m_length);
            m_data = std::move(bigger);
        }
        return m_data.get() + m_length;
    }
    // The end must point into the block that the latest Reserve returned, with no growth in
    // between.
    void Commit(char* end) { m_length = static_cast<size_t>(end - m_data.get()); }
    void Append(const char* bytes, size_t n) {
        std::memcpy(Reserve(n), bytes, n);
        m_length += n;
    }
    void Append(char c) { Append(&c, 1); }
    void Append(const OutputBuffer& other) { Append(other.Data(), other.Length()); }
    const char* Data() const { return m_data.get(); }
    size_t Length() const { return m_length; }
    char Last() const { return m_length ? m_data[m_length - 1] : '\0'; }

private:
    std::unique_ptr<char[]> m_data;
    size_t m_length = 0;
    size_t m_capacity = 0;
};

void AppendUtf8(const char16_t* text, OutputBuffer& out) {
    const size_t length = std::char_traits<char16_t>::length(text);
    // Three bytes a unit is the worst case: a surrogate pair takes four bytes but uses two units.
    // The loops below can therefore write without checking for room.
    char* p = out.Reserve(3 * length);
    const char16_t* const end = text + length;
    // Four ASCII units at a time while they last.
    constexpr uint64_t kNonAscii = 0xFF80FF80FF80FF80ull;
    // The mask covers bits 7 to 15 of each unit, so zero means that all four are below 0x80. A
    // unit of 0x00E9 leaves 0x0080 and ends this loop, after which the slower one handles the rest
    // of the string. The memcpy avoids any demand on alignment.
    for (uint64_t four; end - text >= 4 && (std::memcpy(&four, text, sizeof four), (four & kNonAscii) == 0);
         text += 4, p += 4) {
        p[0] = static_cast<char>(text[0]);
        p[1] = static_cast<char>(text[1]);
        p[2] = static_cast<char>(text[2]);
        p[3] = static_cast<char>(text[3]);
    }
    for (; text < end; ++text) {
        uint32_t c = *text;
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        // Joins a high and a low surrogate into one code point: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. A surrogate without its partner stays as it is and is written as three
        // bytes.
        if (c >= 0xD800 && c <= 0xDBFF && text + 1 < end && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        }
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.Commit(p);
}

void AppendNumber(int32_t value, OutputBuffer& out) {
    // The longest value, -2147483648, needs 11 characters, so to_chars cannot run out of room.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.Append(digits, static_cast<size_t>(result.ptr - digits));
}

std::string ToUtf8(const char16_t* text) {
    OutputBuffer out;
    AppendUtf8(text, out);
    return std::string(out.Data(), out.Length());
}

std::u16string FromUtf8(const char* text) {
    std::u16string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t c = *p++;
        // The lead byte tells how many bytes follow, and the mask on the next line strips its
        // length bits. For C3 A9, one byte follows, C3 & 0x1F is 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more ? (0x3F >> more) : 0xFF;
        // Also stops at the terminator, so a sequence cut short by the end of the string is not
        // read past it.
        for (; more > 0 && *p; --more) c = (c << 6) | (*p++ & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

enum class Output { Lines, Pairs, Quiet };

// Collects what the search reports while main waits for the end. The mutex covers only the
// finished flag and its time; the path and line buffers are reused from hit to hit without a lock,
// so OnMatch calls must not overlap.
class Receiver final : public CCallBackClass {
public:
    explicit Receiver(Output output) : m_output(output) {}

    // Each text replaces the one before, so Totals returns whichever came last.
    void OnText(const char16_t* text) override { m_lastText = ToUtf8(text); }
    void OnMatch(const char16_t* path, int32_t, int32_t line, int32_t column, const char16_t* text) override {
        // Hits of one file come together: its path is converted once.
        if (m_path != path) {
            m_path = path;
            m_pathUtf8.Clear();
            AppendUtf8(path, m_pathUtf8);
        }
        m_formatted.Clear();
        m_formatted.Append(m_pathUtf8);
        m_formatted.Append(':');
        AppendNumber(line, m_formatted);
        if (m_output != Output::Pairs) {
            m_formatted.Append(':');
            AppendNumber(column, m_formatted);
            m_formatted.Append(':');
            AppendUtf8(text, m_formatted);
        }
        // Hit text may bring its own line end; one is added only when it is missing, which keeps
        // each hit from being followed by a blank line. With --pairs the number comes last, so it
        // is always added.
        if (m_formatted.Last() != '\n') m_formatted.Append('\n');
        if (m_output != Output::Quiet) std::fwrite(m_formatted.Data(), 1, m_formatted.Length(), stdout);
    }
    void OnFinished() override {
        std::lock_guard lock(m_mutex);
        // The time is taken here rather than in the waiting thread, so the stop latency does not
        // include the time that thread needs to wake up.
        m_finishedAt = std::chrono::steady_clock::now();
        m_finished = true;
        m_done.notify_all();
    }

    std::chrono::steady_clock::time_point WaitForFinish() {
        std::unique_lock lock(m_mutex);
        // The predicate makes this return at once when the search has already ended, so main can
        // wait a second time after --stop-after.
        m_done.wait(lock, [this] { return m_finished; });
        return m_finishedAt;
    }
    const std::string& Totals() const { return m_lastText; }

private:
    Output m_output;
    OutputBuffer m_formatted;
    std::u16string m_path;
    OutputBuffer m_pathUtf8;
    std::string m_lastText;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::chrono::steady_clock::time_point m_finishedAt;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: sifton_find [-i] [-w] [-E] [-r] [--pairs] [--quiet] [--stop-after MS] "
                 "PATTERN MASKS FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool caseSensitive = true, wholeWords = false, expression = false, subFolders = false;
    Output output = Output::Lines;
    // A negative value means that no stop was asked for; 0 is a real request to stop at once.
    long stopAfterMs = -1;
    int arg = 1;
    // A lone "-" ends the options and counts as the pattern. An unknown option, or --stop-after as
    // the last argument, leads to the usage text.
    for (; arg < argc && argv[arg][0] == '-' && argv[arg][1]; ++arg) {
        const std::string option = argv[arg];
        if (option == "-i")
            caseSensitive = false;
        else if (option == "-w")
            wholeWords = true;
        else if (option == "-E")
            expression = true;
        else if (option == "-r")
            subFolders = true;
        else if (option == "--pairs")
            output = Output::Pairs;
        else if (option == "--quiet")
            output = Output::Quiet;
        else if (option == "--stop-after" && arg + 1 < argc)
            stopAfterMs = std::atol(argv[++arg]);
        else
            return Usage();
    }
    if (argc - arg != 3) return Usage();
    // Installed before the search starts, so that a message goes to standard error and gets an
    // immediate answer instead of waiting for a user. The mask separates the button set from the
    // other type bits; a Yes/No/Cancel question is answered with yes, anything else with OK.
    platform::SetMessageBoxHandler([](const std::string& text, const std::string&, unsigned type) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return (type & platform::MB_BUTTONMASK) == platform::MB_YESNOCANCEL ? platform::IDYES
                                                                            : platform::IDOK;
    });

    // Declared before the search, which is given its address, so that it is destroyed after it.
    Receiver receiver(output);
    CFindInFiles search;
    if (!search.Find(FromUtf8(argv[arg]), FromUtf8(argv[arg + 1]), FromUtf8(argv[arg + 2]), subFolders,
                     caseSensitive, wholeWords, expression, &receiver)) {
        std::fprintf(stderr, "the search was refused\n");
        return 1;
    }
    if (stopAfterMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(stopAfterMs));
        // Taken before StopSearch, so time spent inside that call counts towards the latency.
        const auto stoppedAt = std::chrono::steady_clock::now();
        search.StopSearch();
        const auto finishedAt = receiver.WaitForFinish();
        const double latencyMs = std::chrono::duration<double, std::milli>(finishedAt - stoppedAt).count();
        // The difference is negative when the search had already ended before the stop, and is
        // then shown as zero.
        std::fprintf(stderr, "stop latency: %.3f ms\n", latencyMs < 0 ? 0.0 : latencyMs);
    }
    receiver.WaitForFinish();
    search.Cleanup();
    // Pushes the buffered hits out before the totals go to standard error, which keeps them in
    // order when both streams share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", receiver.Totals().c_str());
    return 0;
}
