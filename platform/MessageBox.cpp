/*
 * Passes each message box to one replaceable handler, held in a function-local static behind a
 * mutex, and counts the calls in progress. Without a handler, the button set alone decides the
 * answer.
 */
#include "platform/MessageBox.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<int> g_openBoxes{0};

// Counts a box while it is up.
class OpenBox {
public:
    OpenBox() { ++g_openBoxes; }
    ~OpenBox() { --g_openBoxes; }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

int DefaultAnswer(unsigned type) {
    // Icon and default-button bits are masked off first: MB_YESNO | MB_ICONWARNING is 0x34, which
    // leaves 0x4 and answers IDNO.
    switch (type & MB_BUTTONMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
    }
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(HandlerMutex());
    std::swap(Handler(), handler);
    return handler;
}

int MessageBox(const std::string& text, const char* caption, unsigned type) {
    MessageBoxHandler handler;
    {
        std::lock_guard lock(HandlerMutex());
        // Copied so that the call runs without the lock: a handler may open another box or replace
        // the handler without deadlock.
        handler = Handler();
    }
    if (!handler) return DefaultAnswer(type);
    const OpenBox open;
    return handler(text, caption ? std::string(caption) : std::string(kDefaultCaption), type);
}

bool IsMessageBoxOpen() {
    return g_openBoxes > 0;
}

}  // namespace platform
