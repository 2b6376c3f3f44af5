#pragma once
// The receiver of a search's report lines, hits and end. Every operation runs on the search's
// worker thread, and a string handed to it is valid only during the call.
#include <cstdint>

#include "sifton/Export.h"

class SIFTON_EXPORT CCallBackClass {
public:
    // One piece of report text; the receiver appends it as it comes (with or without CR LF).
    virtual void OnText(const char16_t* text) = 0;
    // One hit: 1-based line number, 0-based column in UTF-16 units, the whole line with its end.
    // reserved is always 0.
    virtual void OnMatch(const char16_t* filePath, int32_t reserved, int32_t lineNumber, int32_t column,
                         const char16_t* lineText) = 0;
    // The last call of every search that Find started, also after StopSearch.
    virtual void OnFinished() = 0;

protected:
    // Not virtual: the library never deletes a receiver, and nobody may delete one through this base.
    ~CCallBackClass() = default;
};
