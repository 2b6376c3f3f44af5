/*
 * Changes the case of each selected range while touching as little text as possible. ChangeCase
 * walks the ranges inside one undo group, and ChangeRange reads the bytes, maps them with MapCase,
 * replaces the differing middle and sets the selection again. MapCase works on plain bytes,
 * without an editor.
 */
#include "text/editing/CaseChange.h"

#include <QString>
#include <algorithm>

#include "codec/Utf8.h"
#include "text/editing/UndoGroup.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

// The length of the valid UTF-8 sequence at i, or 0 when the bytes there are not one.
qsizetype SequenceLength(const QByteArray& text, qsizetype i) {
    const utf8::FormClass form = utf8::Classify(text.constData() + i, static_cast<size_t>(text.size() - i));
    return form.kind == utf8::Form::Valid ? static_cast<qsizetype>(form.length) : 0;
}

// The result can differ in length from the run: upper-casing the dotless i turns two bytes into
// one.
QByteArray MapRun(const QByteArray& run, bool upper) {
    const QString text = QString::fromUtf8(run);
    return (upper ? text.toUpper() : text.toLower()).toUtf8();
}

QByteArray RangeText(const CMFCScintilla& editor, Position start, Position end) {
    // One byte more than the text, for the terminating zero that is chopped off again.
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
    // The tail stops where the head ended, so the two never overlap. For "abC" to "ABC" the head
    // is 0 and the tail 1, and only "AB" is written.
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
    // The later end moves by the growth and the earlier one stays, which keeps the selection's
    // direction. With anchor 10, caret 4 and a growth of -1, the anchor becomes 9.
    editor.Call(Sci::SCI_SETSELECTIONNANCHOR, r, anchor > caret ? anchor + grown : anchor);
    editor.Call(Sci::SCI_SETSELECTIONNCARET, r, anchor > caret ? caret : caret + grown);
}

void ChangeCase(CMFCScintilla& editor, bool upper) {
    // Without this the selection could be moved for a change the text never took.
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
        // An invalid byte ends the run: the bytes before it are mapped, it is copied as is, and a
        // new run starts after it. Upper-casing 'a', 0xFF, 'b' gives 'A', 0xFF, 'B'.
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
