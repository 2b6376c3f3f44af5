#pragma once
// Turns the hits in one line into OnMatch calls: the plain search's matcher and the expression
// search's, which sends a header before the first hit of each file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sifton/BytePrefilter.h"
#include "sifton/CallBackClass.h"
#include "sifton/RegExp.h"
#include "sifton/TextSearch.h"

namespace sifton {

class CLineMatcher {
public:
    explicit CLineMatcher(CCallBackClass& receiver) : m_receiver(receiver) {}
    virtual ~CLineMatcher() = default;
    CLineMatcher(const CLineMatcher&) = delete;
    CLineMatcher& operator=(const CLineMatcher&) = delete;

    // line holds length units and a terminating NUL; lineNumber is 1-based.
    virtual void MatchLine(const char16_t* filePath, const char16_t* encodingName, const char16_t* line,
                           int32_t length, int64_t lineNumber) = 0;
    // The raw-text scans for 8-bit and for 16-bit files; none when every line must be matched.
    const CBytePrefilter* GetPrefilter() const { return m_prefilter.get(); }
    const CBytePrefilter* GetUnitPrefilter() const { return m_unitPrefilter.get(); }
    // True when the matcher can never report a hit, so a file's text need not be read.
    virtual bool FindsNothing() const { return false; }
    // False when a line of 8-bit text cannot hold a hit, so it need not be decoded and matched.
    bool MayHoldHit(const uint8_t* data, size_t length) const;

    void BeginFile() { m_hits = 0; }
    int64_t GetHitCount() const { return m_hits; }

protected:
    void ReportHit(const char16_t* filePath, int64_t lineNumber, int32_t column, const char16_t* line);

    CCallBackClass& m_receiver;
    std::unique_ptr<CBytePrefilter> m_prefilter;
    std::unique_ptr<CBytePrefilter> m_unitPrefilter;
    // Byte runs every hit holds.
    std::vector<std::string> m_requiredRuns;
    int64_t m_hits = 0;
};

class CTextLineMatcher final : public CLineMatcher {
public:
    CTextLineMatcher(CCallBackClass& receiver, std::u16string_view pattern, bool caseSensitive,
                     bool wholeWords);
    void MatchLine(const char16_t* filePath, const char16_t* encodingName, const char16_t* line,
                   int32_t length, int64_t lineNumber) override;
    bool FindsNothing() const override { return m_search.GetPatternLength() == 0; }

private:
    CTextSearch m_search;
};

class CRegExpLineMatcher final : public CLineMatcher {
public:
    CRegExpLineMatcher(CCallBackClass& receiver, bool caseSensitive, const std::atomic<bool>* stop);
    // nullptr on success, else the error text; also makes the prefilter.
    const char* Compile(std::u16string_view pattern);
    void MatchLine(const char16_t* filePath, const char16_t* encodingName, const char16_t* line,
                   int32_t length, int64_t lineNumber) override;

private:
    void SendFileHeader(const char16_t* filePath, const char16_t* encodingName);

    CRegExp m_regExp;
    bool m_reportedTooComplex = false;
};

}  // namespace sifton
