/*
 * Supplies the search tests with input and with a record of output. Files and folders are created
 * on disk, text is converted between UTF-8 and UTF-16, and a receiver stores what a search
 * reports. Its callbacks fill their lists under one mutex, and the accessors return copies made
 * under that same mutex, so a test can wait for the finish call and then compare results.
 */
#include "SiftonTestSupport.h"

#include "tests/support/FileBytes.h"

#include <sys/stat.h>

#include <chrono>

namespace sifton_test {

std::u16string TempDir::Text() const {
    return U16(Path());
}

// A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
void WriteFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes)) << path;
}

// Creates one level only: the parent must exist, and a folder already there fails the assertion.
void MakeFolder(const std::string& path) {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool withMark) {
    std::string bytes;
    auto put = [&](char16_t unit) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    // The mark goes through the same put as the text, so its byte order always matches: FF FE for
    // little-endian, FE FF for big-endian.
    if (withMark) put(0xFEFF);
    for (char16_t unit : text) put(unit);
    return bytes;
}

// Well-formed text only: the tests write what they read back.
std::u16string U16(std::string_view utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The shift leaves just the payload bits of the lead byte. For C3 A9, more is 1, the mask
        // is 0x1F and code starts at 3; the next byte makes it 3 << 6 | 0x29 = 0xE9.
        uint32_t code = more ? lead & (0x3F >> more) : lead;
        for (int k = 1; k <= more && i + k < utf8.size(); ++k) code = code << 6 | (utf8[i + k] & 0x3F);
        i += static_cast<size_t>(more) + 1;
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
            continue;
        }
        // Code points above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which splits into
        // 0xD83D and 0xDE00.
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    return out;
}

std::string U8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size())
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

void PrintTo(const Hit& hit, std::ostream* os) {
    *os << "{" << U8(hit.path) << ":" << hit.line << ":" << hit.column << " \"" << U8(hit.text) << "\"}";
}

void RecordingReceiver::OnText(const char16_t* text) {
    std::lock_guard lock(m_mutex);
    m_texts.emplace_back(text);
}

void RecordingReceiver::OnMatch(const char16_t* filePath, int32_t reserved, int32_t lineNumber,
                                int32_t column, const char16_t* lineText) {
    EXPECT_EQ(reserved, 0);
    // The hook runs before the lock is taken, so it may call the accessors without deadlocking on
    // the non-recursive mutex.
    if (onMatch) onMatch();
    std::lock_guard lock(m_mutex);
    m_hits.push_back({filePath, lineNumber, column, lineText});
}

void RecordingReceiver::OnFinished() {
    if (onFinished) onFinished();
    std::lock_guard lock(m_mutex);
    ++m_finished;
    m_done.notify_all();
}

bool RecordingReceiver::WaitForFinish(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // The predicate also covers a finish that came before the wait. The count is never reset, so
    // later calls return true at once; false means the time ran out.
    return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_finished > 0; });
}

std::vector<std::u16string> RecordingReceiver::Texts() const {
    std::lock_guard lock(m_mutex);
    return m_texts;
}

std::vector<Hit> RecordingReceiver::Hits() const {
    std::lock_guard lock(m_mutex);
    return m_hits;
}

int RecordingReceiver::Finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

std::u16string RecordingReceiver::Totals() const {
    std::lock_guard lock(m_mutex);
    return m_texts.empty() ? std::u16string() : m_texts.back();
}

}  // namespace sifton_test
