#pragma once
// The wait cursor over the whole application while a long step runs on the user-interface thread;
// scopes nest.
namespace platform {

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace platform
