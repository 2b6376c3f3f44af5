/*
 * Gives the editing tests a fixture that owns a fresh editor for each test and hides the Scintilla
 * messages for setting and reading text. A derived fixture that overrides SetUp has to call
 * EditorTest::SetUp first, since that prepares the editor. Positions are byte offsets throughout,
 * so a character such as \xC3\xA9 counts as two.
 */
#pragma once
// A prepared editor for the editing-operation tests, with helpers to set and read its text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <string>

#include "text/core/MFCScintilla.h"

namespace editingtest {

using Sci = QsciScintillaBase;
using Position = CMFCScintilla::Position;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_editor.resize(600, 400);
        m_editor.PrepareEditor();
    }
    void Show() {
        m_editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_editor));
    }
    // The text is passed as a zero-terminated string and so ends at its first zero byte. Emptying
    // the undo buffer makes this text the oldest state that Undo can reach.
    void SetText(const std::string& text) {
        m_editor.CallPtr(Sci::SCI_SETTEXT, 0, text.c_str());
        m_editor.EmptyUndoBuffer();
    }
    std::string Text() const {
        const Position length = m_editor.GetLength();
        // The extra byte takes the terminating zero, which the resize below drops again.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        m_editor.GetTextRange(0, length, text.data());
        text.resize(static_cast<size_t>(length));
        return text;
    }
    std::string Selection() const {
        const Position start = m_editor.GetSelectionStart();
        const Position end = m_editor.GetSelectionEnd();
        std::string text(static_cast<size_t>(end - start) + 1, '\0');
        m_editor.GetTextRange(start, end, text.data());
        text.resize(static_cast<size_t>(end - start));
        return text;
    }
    // The position of the first occurrence of needle (which must be there).
    Position Find(const std::string& needle) const {
        const size_t at = Text().find(needle);
        // A missing needle fails the test but does not stop it, as ASSERT cannot be used in a
        // function that returns a value. The result is then -1.
        EXPECT_NE(at, std::string::npos) << needle;
        return static_cast<Position>(at);
    }
    void SetCaret(Position position) { m_editor.SetSel(position, position); }
    void SetLexer(const char* name) { m_editor.SetLexerLanguage(name); }
    void StyleAll() { m_editor.Colourise(); }
    Position Anchor() const { return m_editor.Call(Sci::SCI_GETANCHOR); }

    CMFCScintilla m_editor;
};

}  // namespace editingtest
