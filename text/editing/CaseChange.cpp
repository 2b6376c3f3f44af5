#include "text/editing/CaseChange.h"

#include <QString>
#include <algorithm>

#include "text/editing/UndoGroup.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at i (no overlong forms, surrogates or values beyond
// U+10FFFF), or 0 when the bytes there are not one.
qsizetype SequenceLength(const QByteArray& text, qsizetype i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
    }
    return length;
}

QByteArray MapRun(const QByteArray& run, bool upper) {
    const QString text = QString::fromUtf8(run);
    return (upper ? text.toUpper() : text.toLower()).toUtf8();
}

QByteArray RangeText(const CMFCScintilla& editor, Position start, Position end) {
    QByteArray text(static_cast<qsizetype>(end - start) + 1, '\0');
    editor.GetTextRange(start, end, text.data());
    text.chop(1);
    return text;
}

// Replaces only the part that differs, so markers and the rest of the range are left alone.
void ReplaceChanged(CMFCScintilla& editor, Position start, const QByteArray& before,
                    const QByteArray& after) {
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    editor.SetTargetStart(start + head);
    editor.SetTargetEnd(start + before.size() - tail);
    const QByteArray middle = after.mid(head, after.size() - head - tail);
    editor.ReplaceTarget(middle.constData(), middle.size());
}

void ChangeRange(CMFCScintilla& editor, int range, bool upper) {
    const auto r = static_cast<uintptr_t>(range);
    const Position anchor = editor.Call(Sci::SCI_GETSELECTIONNANCHOR, r);
    const Position caret = editor.Call(Sci::SCI_GETSELECTIONNCARET, r);
    const Position start = std::min(anchor, caret);
    const Position end = std::max(anchor, caret);
    if (start == end) return;
    const QByteArray before = RangeText(editor, start, end);
    const QByteArray after = MapCase(before, upper);
    if (after == before) return;
    ReplaceChanged(editor, start, before, after);
    const Position grown = after.size() - before.size();
    editor.Call(Sci::SCI_SETSELECTIONNANCHOR, r, anchor > caret ? anchor + grown : anchor);
    editor.Call(Sci::SCI_SETSELECTIONNCARET, r, anchor > caret ? caret : caret + grown);
}

void ChangeCase(CMFCScintilla& editor, bool upper) {
    if (editor.GetReadOnly()) return;
    UndoGroup undo(editor);
    const auto ranges = static_cast<int>(editor.Call(Sci::SCI_GETSELECTIONS));
    for (int range = 0; range < ranges; ++range) ChangeRange(editor, range, upper);
}

}  // namespace

QByteArray MapCase(const QByteArray& text, bool upper) {
    QByteArray result;
    result.reserve(text.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype length = SequenceLength(text, i);
        if (length > 0) {
            i += length;
            continue;
        }
        result += MapRun(text.mid(runStart, i - runStart), upper);
        result += text[i];
        runStart = ++i;
    }
    result += MapRun(text.mid(runStart), upper);
    return result;
}

void UpperCase(CMFCScintilla& editor) {
    ChangeCase(editor, true);
}

void LowerCase(CMFCScintilla& editor) {
    ChangeCase(editor, false);
}

}  // namespace editing
