#pragma once
// The one seam through which every message box of the program and its libraries passes.
// No Qt in this interface: sifton's worker thread asks questions through it too.
#include <functional>
#include <string>

namespace platform {

// Buttons (low nibble) and icons, with the classic numeric values the callers use.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_BUTTONMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,  // the second button is the default (Cancel, No), for questions before a loss
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Caption used where a caller gives none (nullptr); an empty caption stays empty.
inline constexpr const char* kDefaultCaption = "Scrivora";

// Texts are UTF-8. The handler may be called from any thread and must return one of the ID* answers.
using MessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, unsigned type)>;

// Installs the handler (the program's shows a dialog; tests install an answerer). Returns the old one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a box through the installed handler. With no handler the default answer of the buttons is
// returned (OK, Cancel or Abort), so nothing ever blocks.
int MessageBox(const std::string& text, const char* caption = nullptr, unsigned type = MB_OK);

// True while a box is up on any thread. Its caller waits in a nested event loop, so whatever it
// asks about must stay: the main window does not close meanwhile.
bool IsMessageBoxOpen();

}  // namespace platform
