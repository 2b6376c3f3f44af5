#pragma once
// The editor settings record: twenty 32-bit fields, stored under "ViewSettings" by their names.
// The main frame holds the live record; every new text view copies it.
#include <cstdint>

struct ViewSettings {
    std::int32_t WordWrap = 0;
    std::int32_t Whitespace = 0;
    std::int32_t LineEndings = 0;
    std::int32_t CaretLine = 0;
    std::int32_t LineNumbers = 0;
    std::int32_t FontItalic = 0;
    std::int32_t FontBold = 0;
    std::int32_t CodeFolding = 0;
    // The main frame's face-name buffer (kFaceNameSize bytes, UTF-8, zero-terminated).
    char* FontStyle = nullptr;
    std::int32_t FontSize = 10;
    std::int32_t TabGuides = 0;
    std::int32_t TabAsSpaces = 1;
    std::int32_t TabWidth = 4;
    std::int32_t MatchBracket = 0;
    std::uint32_t BraceBadColour = 0x000000FF;   // 0x00BBGGRR: red
    std::uint32_t BraceHighlight = 0x000000FF;   // red
    std::uint32_t CaretLineColour = 0x00EED2C1;  // RGB (193, 210, 238)
    std::int32_t CaretLineTransparency = 255;    // 0 to 255; 255 is opaque behind the text
    std::int32_t BlockSelect = 0;
    std::int32_t LargeTBIcons = 1;
};

// The face-name buffer: at most 31 bytes of text and the terminator.
inline constexpr int kFaceNameSize = 32;
inline constexpr const char* kDefaultFaceName = "Courier New";
