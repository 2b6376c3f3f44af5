#pragma once
// The child frame of a hex document: one view, shown maximised when it comes up at the top of the
// document area, like every document frame.
#include "framework/ChildFrame.h"

class CHexFrame : public CMDIChildWnd {
    Q_OBJECT
};
