#pragma once
// The interface of a "NibblestoneWin" window, the hex editor that libnibblestone.so registers when
// it is loaded. A view creates one with platform::CreateWindowOfClass and drives it only with
// platform::SendMessage; the window reports to its parent with the notifications below.
#include <cstdint>

#include "platform/Window.h"

inline constexpr const char* NIBBLESTONE_CLASS_NAME = "NibblestoneWin";
inline constexpr const char* NIBBLESTONE_WINDOW_NAME = "Nibblestone";

// Offsets and lengths are 32-bit byte counts from 0; lParam is 0 unless given.
inline constexpr platform::UINT HXWM_GETPOS = 2116;      // caret offset
inline constexpr platform::UINT HXWM_SETPOS = 2120;      // wParam offset: caret there, no selection
inline constexpr platform::UINT HXWM_SETSEL = 2123;      // wParam start, lParam length; caret at start
inline constexpr platform::UINT HXWM_OPENFILE = 2127;    // wParam path (NUL-terminated); 1 loaded, 0 not
inline constexpr platform::UINT HXWM_SAVEFILE = 2128;    // wParam path; 1 written, 0 not
inline constexpr platform::UINT HXWM_PASTESTATE = 2134;  // non-zero: the clipboard cannot be pasted here
inline constexpr platform::UINT HXWM_GETMODIFY = 2136;   // non-zero: modified since loaded or saved
inline constexpr platform::UINT HXWM_INIT = 2141;        // wParam 1: empty data, overwrite mode, hex column
inline constexpr platform::UINT HXWM_GETINSERTMODE = 2142;  // non-zero: insert mode
inline constexpr platform::UINT HXWM_UNDO = 2149;
inline constexpr platform::UINT HXWM_REDO = 2150;
inline constexpr platform::UINT HXWM_CANUNDO = 2151;
inline constexpr platform::UINT HXWM_CANREDO = 2152;
inline constexpr platform::UINT HXWM_SCROLLTO = 2155;   // wParam offset: brought into view
inline constexpr platform::UINT HXWM_GETLENGTH = 2156;  // data length
inline constexpr platform::UINT HXWM_SETSEARCH = 2170;  // wParam HexSearchPattern*; 0: refused
inline constexpr platform::UINT HXWM_FINDNEXT = 2172;   // wParam HexFindRequest*; non-zero: found
inline constexpr platform::UINT HXWM_HASSELECTION = 2174;
inline constexpr platform::UINT HXWM_CLIPBOARDDONE = 2175;  // after a clipboard message that returned 0
// Why the last open or save failed: a NUL-terminated UTF-8 text owned by the window, valid until
// the next message; empty after a success.
inline constexpr platform::UINT HXWM_GETERRORTEXT = 2180;

// Clipboard messages: 0 when done, non-zero when nothing could be done.
inline constexpr platform::UINT WM_CUT = 0x0300;
inline constexpr platform::UINT WM_COPY = 0x0301;
inline constexpr platform::UINT WM_PASTE = 0x0302;

// Notifications to the parent, in a plain NMHDR; the parent asks for the new value.
inline constexpr std::int32_t HXN_POSCHANGED = -1024;
inline constexpr std::int32_t HXN_MODIFIED = -1029;
inline constexpr std::int32_t HXN_INSERTMODE = -1030;

// The search that HXWM_FINDNEXT runs; the sender owns the bytes.
struct HexSearchPattern {
    const std::uint8_t* pPattern;
    std::uint32_t nLength;
    std::int32_t bSearchUp;   // towards offset 0
    std::int32_t bMatchCase;  // off: ASCII letters match either case
};

// Down finds the first match at or after nStart (after it when a selection starts there), up the
// last match that starts before nStart.
struct HexFindRequest {
    std::uint32_t* pOffset;  // receives the match's offset
    std::uint32_t nStart;
    std::int32_t bSearchUp;
};
