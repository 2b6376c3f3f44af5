#pragma once
// The command ids that the framework itself handles. The command table defines them too (the
// framework may not include it); app/StandardIdsMatch.cpp holds the two to the same numbers.
#include <cstdint>

namespace framework {

using UINT = std::uint32_t;

inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_FILE_MRU_LAST = 57631;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_WINDOW_ARRANGE = 57649;
inline constexpr UINT ID_WINDOW_CASCADE = 57650;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
// Bar ids: the frame shows or hides a bar when its id arrives as a command.
inline constexpr UINT ID_BAR_FIRST = 59392;
inline constexpr UINT ID_BAR_LAST = 59647;

}  // namespace framework
