/*
 * Searches run through the component's target: SearchRange sets it to the range to search, and
 * after a hit it lies on the match, where the callers read the match's end. FindText starts from
 * the selection and moves it to the match, so repeated calls advance through the text. ReplaceNext
 * builds on that by replacing the match the last call selected and then searching on. The flags
 * from SetSearchFlags apply to each of these searches until they are set again.
 */
#include "search/TextViewSearch.h"

#include "text/editing/ReplaceAll.h"

namespace {
// The component reads a pointer even for an empty text.
const char* Data(std::string_view text) {
    return text.empty() ? "" : text.data();
}
}  // namespace

void CTextViewSearch::SetSearchFlags(const SearchOptions& options) {
    int flags = 0;
    if (options.matchCase) flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    if (options.wholeWord) flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    if (options.regularExpression) flags |= QsciScintillaBase::SCFIND_REGEXP;
    m_editor->SetSearchFlags(flags);
}

CTextViewSearch::Position CTextViewSearch::SearchRange(std::string_view text, Position from, Position to) {
    m_editor->SetTargetStart(from);
    m_editor->SetTargetEnd(to);
    return m_editor->SearchInTarget(Data(text), static_cast<Position>(text.size()));
}

void CTextViewSearch::SelectMatch() {
    const Position start = m_editor->GetTargetStart();
    const Position end = m_editor->GetTargetEnd();
    m_editor->EnsureRangeVisible(start, end);
    m_editor->SetSel(start, end);
}

CTextViewSearch::Position CTextViewSearch::FindText(std::string_view text, bool searchUp, bool wrapAround) {
    if (text.empty()) return NOT_FOUND;
    const Position length = m_editor->GetLength();
    const Position selStart = m_editor->GetSelectionStart();
    const Position selEnd = m_editor->GetSelectionEnd();
    // Starting at the far side of the selection keeps the match selected by the previous call from
    // being found again. With bytes 4 to 6 selected, a search down covers 6 to the end and a
    // search up covers 4 back to 0.
    const Position from = searchUp ? selStart : selEnd;
    const Position limit = searchUp ? 0 : length;
    Position found = SearchRange(text, from, limit);
    // An empty match where the caret already is would be found again at every request: step past it.
    const bool emptyAtCaret = found == from && selStart == selEnd && m_editor->GetTargetEnd() == found;
    if (emptyAtCaret) {
        // The step is a whole character, so the new start does not fall inside a multi-byte
        // sequence. At the very start or end of the text the position does not change; that counts
        // as not found and leaves the rest to the wrap.
        const Position next =
            searchUp ? m_editor->Call(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<uintptr_t>(from))
                     : m_editor->PositionAfter(from);
        found = next == from ? NOT_FOUND : SearchRange(text, next, limit);
    }
    if (found == NOT_FOUND && wrapAround)
        found = searchUp ? SearchRange(text, length, 0) : SearchRange(text, 0, length);
    // The wrapped search above covers the whole text, not just the part behind the caret, so a
    // sole match that is already selected is found again.
    if (found == NOT_FOUND) return NOT_FOUND;
    SelectMatch();
    return found;
}

bool CTextViewSearch::SelectionIsMatch(std::string_view text) {
    const Position selStart = m_editor->GetSelectionStart();
    const Position selEnd = m_editor->GetSelectionEnd();
    // The selection has to be the match from end to end: with "foo" as the text, a selected
    // "foobar" fails because the target ends three bytes short. On success the target lies on the
    // selection, ready to be replaced.
    return SearchRange(text, selStart, selEnd) == selStart && m_editor->GetTargetEnd() == selEnd;
}

CTextViewSearch::Position CTextViewSearch::ReplaceNext(std::string_view text, std::string_view replacement,
                                                       bool regularExpressionReplace, Position position) {
    if (text.empty()) return NOT_FOUND;
    // The position only tells a first call from a later one; its value is not used as an offset.
    // SelectionIsMatch comes last because it sets the target that ReplaceTarget then overwrites.
    if (position != NOT_FOUND && !m_editor->GetReadOnly() && SelectionIsMatch(text)) {
        const Position start = m_editor->GetTargetStart();
        m_editor->BeginUndoAction();
        const Position inserted = editing::ReplaceTarget(*m_editor, replacement, regularExpressionReplace);
        m_editor->EndUndoAction();
        // Selecting the inserted text makes the following search start behind it, so replacing "a"
        // with "aa" does not match at once inside its own result.
        m_editor->SetSel(start, start + inserted);
    }
    return FindText(text, false, true);
}

CTextViewSearch::Position CTextViewSearch::ReplaceAll(std::string_view text, std::string_view replacement,
                                                      bool inSelection, bool regularExpressionReplace) {
    if (text.empty()) return 0;
    Position start = 0;
    Position end = m_editor->GetLength();
    if (inSelection) {
        if (!m_editor->HasSelection()) return NOTHING_SELECTED;
        start = m_editor->PositionFromLine(m_editor->LineFromPosition(m_editor->GetSelectionStart()));
        end = m_editor->PositionFromLine(m_editor->LineFromPosition(m_editor->GetSelectionEnd()) + 1);
    }
    // A read-only text takes no replacement, and its matches would be found again and again.
    if (m_editor->GetReadOnly()) return 0;
    const editing::ReplaceAllResult result =
        editing::ReplaceAllInRange(*m_editor, text, replacement, start, end, regularExpressionReplace);
    if (result.count == 0) return 0;
    if (inSelection) {
        // The end comes from the result because replacements can lengthen or shorten the range.
        m_editor->SetSel(start, result.rangeEnd);
    } else {
        m_editor->SetSel(result.next, result.next);
    }
    return result.count;
}

void CTextViewSearch::ToggleBookmark(Position line) {
    const auto markers = m_editor->Call(QsciScintillaBase::SCI_MARKERGET, static_cast<uintptr_t>(line));
    const unsigned message = (markers & CMFCScintilla::BOOKMARK_MASK) ? QsciScintillaBase::SCI_MARKERDELETE
                                                                      : QsciScintillaBase::SCI_MARKERADD;
    m_editor->Call(message, static_cast<uintptr_t>(line), CMFCScintilla::BOOKMARK_MARKER);
}

// One walk over the matches from the first one after the caret, wrapping once, up to that first
// match again: every match is visited once, whatever the text and its overlaps.
int CTextViewSearch::BookmarkAll(std::string_view text) {
    // FindText below moves the selection, so the caret is kept here and put back after the walk.
    const Position caret = m_editor->GetCurrentPos();
    const Position first = FindText(text, false, true);
    if (first == NOT_FOUND) return 0;
    const Position length = m_editor->GetLength();
    Position start = first;
    Position end = m_editor->GetSelectionEnd();
    bool wrapped = false;
    for (;;) {
        ToggleBookmark(m_editor->LineFromPosition(start));
        // An empty match ends where it starts, so the search has to move on by one character. At
        // the end of the text that is impossible, and the test of from against start then makes
        // the walk wrap.
        const Position from = end > start ? end : m_editor->PositionAfter(end);
        Position found = from > start ? SearchRange(text, from, length) : NOT_FOUND;
        if (found == NOT_FOUND) {
            if (wrapped) break;
            wrapped = true;
            found = SearchRange(text, 0, length);
        }
        // After the wrap, reaching the first match again ends the walk. With matches at 10, 50 and
        // 80 and the caret at 40, it visits 50, 80 and 10, then finds 50 and stops.
        if (found == NOT_FOUND || (wrapped && found >= first)) break;
        start = found;
        end = m_editor->GetTargetEnd();
        m_editor->EnsureRangeVisible(start, end);
    }
    m_editor->SetCurrentPos(caret);
    m_editor->SetSel(caret, caret);
    return 1;
}

void CTextViewSearch::SpacesToTabs(int tabWidth) {
    editing::SpacesToTabs(*m_editor, tabWidth);
}

void CTextViewSearch::TabsToSpaces(int tabWidth) {
    editing::TabsToSpaces(*m_editor, tabWidth);
}

void CTextViewSearch::TrimTrailingSpaces() {
    editing::TrimTrailingSpaces(*m_editor);
}

void CTextViewSearch::GoToLine(int64_t number) {
    editing::GoToLine(*m_editor, number);
}
