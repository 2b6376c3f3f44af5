#pragma once
// A window outside the document area that takes commands while it has the keyboard: the frame
// offers a command to the focused one first, so that Copy in an output pane copies from the pane
// rather than from the document behind it. It takes only the commands it registers.
#include "framework/CmdTarget.h"

class CFocusCmdTarget : public CCmdTarget {};
