#pragma once
// Helpers of the sifton tests: a temporary folder, file writers and a receiver that records what a
// search reports.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "sifton/CallBackClass.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TempFolder.h"

namespace sifton_test {

using testsupport::MessageBoxAnswerer;

// The shared temporary folder, with its path as the engine takes it and a join of names.
class TempDir : public testsupport::TempFolder {
public:
    std::u16string Text() const;
    std::string operator/(const std::string& name) const { return Path(name); }
};

void WriteFile(const std::string& path, const std::string& bytes);
void MakeFolder(const std::string& path);
// Little- or big-endian UTF-16 bytes of a text, with an optional byte-order mark.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool withMark);
std::u16string U16(std::string_view utf8);
std::string U8(std::u16string_view text);

struct Hit {
    std::u16string path;
    int32_t line;
    int32_t column;
    std::u16string text;
    bool operator==(const Hit&) const = default;
};
void PrintTo(const Hit& hit, std::ostream* os);

// Records every call; safe to read while a worker reports.
class RecordingReceiver : public CCallBackClass {
public:
    void OnText(const char16_t* text) override;
    void OnMatch(const char16_t* filePath, int32_t reserved, int32_t lineNumber, int32_t column,
                 const char16_t* lineText) override;
    void OnFinished() override;

    // Runs on the worker inside OnMatch / OnFinished, before the call is recorded as done.
    std::function<void()> onMatch;
    std::function<void()> onFinished;

    bool WaitForFinish(int timeoutMs = 10000);
    std::vector<std::u16string> Texts() const;
    std::vector<Hit> Hits() const;
    int Finished() const;
    // The last text, which is the totals line of a finished search.
    std::u16string Totals() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::u16string> m_texts;
    std::vector<Hit> m_hits;
    int m_finished = 0;
};

}  // namespace sifton_test
