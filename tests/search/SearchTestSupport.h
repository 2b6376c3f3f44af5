#pragma once
// Shared pieces of the search tests: a registry in a per-test folder, the message-box answerer, an
// editor holding a given text, and a main frame stand-in that routes requests to that editor.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeySequence>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "common/Registry.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "search/AcceleratorTable.h"
#include "search/SearchDialogs.h"
#include "search/SearchHost.h"
#include "search/SearchIds.h"
#include "search/SearchRequests.h"
#include "search/TextViewSearch.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "text/core/MFCScintilla.h"

namespace searchtest {

// Points the registry at a fresh folder for the life of the test.
class RegistryFolder {
public:
    RegistryFolder() { common::SetRegistryFolder(m_dir.path()); }
    ~RegistryFolder() { common::SetRegistryFolder({}); }
    // Closes the stores, so the next access reads the files as a new process would.
    void Reopen() { common::SetRegistryFolder(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};

inline std::unique_ptr<CMFCScintilla> MakeEditor(const std::string& text) {
    auto editor = std::make_unique<CMFCScintilla>();
    editor->PrepareEditor();
    editor->AddText(text.data(), static_cast<CMFCScintilla::Position>(text.size()));
    editor->EmptyUndoBuffer();
    editor->SetSel(0, 0);
    return editor;
}

inline std::string Text(const CMFCScintilla& editor) {
    const CMFCScintilla::Position length = editor.GetLength();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    editor.GetTextRange(0, length, text.data());
    text.resize(static_cast<size_t>(length));
    return text;
}

// Lines (from 0) that carry a bookmark.
inline std::vector<int> BookmarkedLines(const CMFCScintilla& editor) {
    std::vector<int> lines;
    for (CMFCScintilla::Position line = 0; line < editor.GetLineCount(); ++line) {
        if (editor.Call(QsciScintillaBase::SCI_MARKERGET, static_cast<uintptr_t>(line)) &
            CMFCScintilla::BOOKMARK_MASK)
            lines.push_back(static_cast<int>(line));
    }
    return lines;
}

// The main frame as the dialogs and boxes see it, over one real editor.
class TestSearchHost : public CSearchHost {
public:
    explicit TestSearchHost(const std::string& text)
        : editor(MakeEditor(text)), search(editor.get()), dialogs(*this) {
        accelerators.Add(QKeySequence(Qt::Key_F3), res::ID_FIND_NEXT);
        accelerators.Add(QKeySequence(Qt::CTRL | Qt::Key_H), res::ID_EDIT_REPLACE);
        accelerators.Add(QKeySequence(Qt::CTRL | Qt::Key_F), res::ID_EDIT_FIND);
    }
    ~TestSearchHost() override {
        dialogs.DestroyAll();
        FlushDeletes();
    }
    // Runs the deletions that closed dialogs asked for.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void FindInActiveView(const QString& text, const SearchOptions& options) override {
        lastSearch = text;
        ++findRequests;
        lastFindSwitches = {options.matchCase, options.wholeWord, options.regularExpression, options.searchUp,
                            options.wrapAround};
        search::FindInView(search, text, options);
    }
    void FindInActiveHexView(const QString& text, const HexSearchOptions&) override {
        lastSearch = text;
        ++hexRequests;
    }
    void MarkAllInActiveView(const QString& text, const SearchOptions& options) override {
        lastSearch = text;
        search::MarkAllInView(search, text, options);
    }
    intptr_t ReplaceInActiveView(const QString& text, const QString& replacement,
                                 const SearchOptions& options, bool replaceAll, intptr_t position) override {
        lastSearch = text;
        return search::ReplaceInView(search, text, replacement, options, replaceAll, position);
    }
    void ShowFindDialog(QWidget* owner, const QString& seed) override { dialogs.ShowFindDialog(owner, seed); }
    void ShowReplaceDialog(QWidget* owner, const QString& seed) override {
        dialogs.ShowReplaceDialog(owner, seed);
    }
    void ClearFindDialog() override { dialogs.ClearFindDialog(); }
    void ClearReplaceDialog() override { dialogs.ClearReplaceDialog(); }
    ViewKind GetFocusedViewKind() const override { return focused; }
    const CAcceleratorTable& GetAcceleratorTable() const override { return accelerators; }

    std::unique_ptr<CMFCScintilla> editor;
    CTextViewSearch search;
    CSearchDialogs dialogs;
    CAcceleratorTable accelerators;
    ViewKind focused = ViewKind::Text;
    QString lastSearch;
    int findRequests = 0;
    int hexRequests = 0;
    std::vector<bool> lastFindSwitches;
};

}  // namespace searchtest
