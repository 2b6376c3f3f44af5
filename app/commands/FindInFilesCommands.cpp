#include "app/commands/FindInFilesCommands.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "codec/Utf8.h"
#include "findui/FindInFilesDlg.h"
#include "panes/FindInFilesResults.h"
#include "panes/OutputBar.h"
#include "resources/CommandIds.h"
#include "search/ToolbarFindComboBox.h"
#include "text/core/MFCScintilla.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"

#include <algorithm>

namespace {

using Position = CMFCScintilla::Position;

// The byte offset in a UTF-8 line of the character that starts after `units` UTF-16 units, counted
// as the engine decodes: a four-byte character is two units, an ill-formed part one.
Position Utf16ToUtf8Offset(const char* line, Position length, std::uint32_t units) {
    Position offset = 0;
    for (std::uint32_t counted = 0; offset < length && counted < units;) {
        const utf8::FormClass form = utf8::Classify(line + offset, static_cast<size_t>(length - offset));
        counted += form.kind == utf8::Form::Valid && form.length == utf8::kMaxSequence ? 2 : 1;
        offset += static_cast<Position>(form.length);
    }
    return std::min(offset, length);
}

// The engine counts a hit's column in UTF-16 units, GoToLineColumn in the editor's display columns
// (tabs expanded): without this a hit behind a tab or a non-ASCII character is missed.
std::int64_t DisplayColumn(CQuireDoc& doc, std::uint32_t line, std::uint32_t column) {
    CQuireView* view = doc.GetFirstTextView();
    if (!view || line < 1) return column;
    const CMFCScintilla& editor = view->GetScintilla();
    if (static_cast<Position>(line) > editor.GetLineCount()) return column;
    const Position start = editor.PositionFromLine(line - 1);
    const Position length = editor.GetLineEndPosition(line - 1) - start;
    return editor.GetColumn(start + Utf16ToUtf8Offset(editor.GetRangePointer(start, length), length, column));
}

}  // namespace

void CFindInFilesCommands::Register() {
    m_frame.AddCommand(res::ID_FIND_IN_FILES, [this] { OnFindInFiles(); });
}

void CFindInFilesCommands::ConnectResults(COutputBar& pane) {
    QObject::connect(pane.GetFindResults(), &CFindInFilesResults::openMatch, &m_frame,
                     [this](const QString& path, std::uint32_t line, std::uint32_t column) {
                         OpenFindResult(path, line, column);
                     });
}

void CFindInFilesCommands::OnFindInFiles() {
    CFindInFilesDlg dialog(
        [this] {
            CFindInFilesResults* results = m_frame.GetOutputPane()->ShowFindResults();
            m_frame.ShowOutputWindow();
            return results;
        },
        &m_frame);
    QObject::connect(&dialog, &CFindInFilesDlg::helpRequested, &m_frame,
                     [](unsigned contextId) { theApp.HtmlHelp(contextId, CEditorApp::HH_HELP_CONTEXT); });
    RunModalDialog(dialog);
    // The dialog may have added to the search history that the find box shares.
    if (CToolbarFindComboBox* box = m_frame.GetFindCombo()) box->LoadSearchHistory();
}

void CFindInFilesCommands::OpenFindResult(const QString& path, std::uint32_t line, std::uint32_t column) {
    CDocument* document = nullptr;
    if (!m_frame.FindOpenDocument(path, &document)) document = theApp.OpenFileAuto(path);
    // A file open as hex is only brought forward.
    if (auto* text = qobject_cast<CQuireDoc*>(document))
        text->GoToLineColumn(line, DisplayColumn(*text, line, column));
}
