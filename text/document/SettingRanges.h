#pragma once
// The ranges of the numbers the editor settings hold: the options pages and the font box allow no
// more, and the reader of the stored settings brings a value outside them back inside.
#include <algorithm>
#include <cstdint>

struct SettingRange {
    std::int32_t min;
    std::int32_t max;

    bool Contains(std::int32_t value) const { return value >= min && value <= max; }
    std::int32_t Clamp(std::int32_t value) const { return std::clamp(value, min, max); }
};

// The editing operations divide by the tab width, so it is at least 1.
inline constexpr SettingRange kTabWidthRange{1, 999};
// Points, as the font box offers them; 0 or a huge size makes the text invisible.
inline constexpr SettingRange kFontSizeRange{1, 512};
inline constexpr SettingRange kCaretLineTransparencyRange{0, 255};
// Backups kept per document; fewer than one would delete them all.
inline constexpr SettingRange kBackupVersionsRange{1, 99};
// A colour is 0x00BBGGRR: any bit above the blue byte is damage.
inline constexpr std::uint32_t kHighestColour = 0x00FFFFFF;
