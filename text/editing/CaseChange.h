#pragma once
// Format > Upper Case and Lower Case over every selected range, with full Unicode case mapping (the
// component maps ASCII letters only). Bytes that are not UTF-8 stay exactly as they are, so an Ansi
// file is never rewritten; the selection keeps covering the changed text.
#include <QByteArray>

#include "text/core/MFCScintilla.h"

namespace editing {

// The case-mapped bytes: valid UTF-8 runs mapped, every other byte kept.
QByteArray MapCase(const QByteArray& text, bool upper);

void UpperCase(CMFCScintilla& editor);
void LowerCase(CMFCScintilla& editor);

}  // namespace editing
