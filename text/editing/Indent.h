#pragma once
// Format > Indent Right: a lone caret indents its whole line; a selection is indented by the
// component's own tab command.
#include "text/core/MFCScintilla.h"

namespace editing {

void Indent(CMFCScintilla& editor);

}  // namespace editing
