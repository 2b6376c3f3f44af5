#pragma once
// The editor font: face and size of the text and of the line numbers, bold and italic of the text.
#include <QString>

#include "text/core/MFCScintilla.h"

namespace editing {

void ApplyEditorFont(CMFCScintilla& editor, const QString& face, int points, bool bold, bool italic);

}  // namespace editing
