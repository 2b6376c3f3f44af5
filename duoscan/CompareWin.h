#pragma once
// The interface of a "CompareWin" window, the comparison window that libduoscan.so registers when
// it is loaded. A view creates one with platform::CreateWindowOfClass and drives it with
// platform::SendMessage; nothing else of the library is called by name.
#include "platform/Window.h"

inline constexpr const char* COMPAREWIN_CLASS_NAME = "CompareWin";

// wParam: CompareRequest*. Compares the two files into the output file and shows the listing;
// 1 when the listing was loaded, 0 for a null request or a listing that cannot be opened.
inline constexpr platform::UINT CMPWM_COMPARE = 3000;
// 1 when a selection exists, else 0.
inline constexpr platform::UINT CMPWM_HASSELECTION = 56001;
// Copies the selected bytes of the listing to the clipboard; 0.
inline constexpr platform::UINT CMPWM_COPY = 56002;
// Selects the whole listing; 0.
inline constexpr platform::UINT CMPWM_SELECTALL = 56003;

// Three NUL-terminated UTF-8 paths; the sender owns them for the duration of the send. The output
// file is the listing, which the sender creates beforehand and deletes when it is done with it.
struct CompareRequest {
    const char* pszLeftPath;
    const char* pszRightPath;
    const char* pszOutputPath;
};
