// Opens a file as a text document, in its child frame and view, the way the program does, and
// reports the load time, the peak memory, the cost of a keystroke at the end and in the middle with
// the view's notification handling, and the time of a save through the document. The file is
// changed by one character and saved over: give it a copy.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/text/EditorBenchSupport.h"
#include "framework/DocTemplate.h"
#include "framework/MDIFrameWnd.h"
#include "framework/NavigationHistory.h"
#include "framework/StandardIds.h"
#include "framework/WinApp.h"
#include "text/document/FileDetection.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"
#include "text/document/TextHost.h"
#include "text/document/TextTemplate.h"
#include "text/lexer/LexerDefinitionList.h"
#include "text/lexer/LexerFolder.h"

namespace {

using bench::KeystrokeMs;
using bench::PeakMemoryKb;
using bench::SendKey;

// The program's answers, with the shipped lexer definitions and line numbers on.
class BenchHost : public CTextHost {
public:
    // Bracket matching is the one setting taken from the caller, so runs with and without --braces
    // use the same lexers, font and line numbers.
    explicit BenchHost(bool matchBraces) : m_lexers(FindShippedLexerFolder()) {
        m_lexers.LoadAll();
        m_settings.FontStyle = m_face;
        m_settings.LineNumbers = 1;
        m_settings.MatchBracket = matchBraces ? 1 : 0;
    }
    // Answers from the two public fields below, which main fills from the detection result just
    // before it opens the file. Until then the answer is ENCODING_AUTO with a mark length of 0.
    std::pair<std::int32_t, std::int32_t> GetOpenEncoding() const override { return {encoding, bomLength}; }
    bool GetOpenReadOnly() const override { return false; }
    const ViewSettings& GetViewSettings() const override { return m_settings; }
    bool GetResetUndoOnSave() const override { return true; }
    const CLexerDefinitionList& GetLexerDefinitions() const override { return m_lexers; }
    void SetStatusPaneText(int, const QString&) override {}
    void SetProgress(bool, int, int) override {}
    void SetRefreshFlag(int, std::int32_t) override {}
    CNavigationHistory* GetNavigationHistory() override { return &m_history; }
    void ShowFindDialog(CView*, const QString&) override {}
    void ShowReplaceDialog(CView*, const QString&) override {}
    QString GetFindComboText() const override { return {}; }
    // Answers false without filling in the choice, so a run does not stop here to wait for a
    // person.
    bool PromptSaveAs(const QString&, const QString&, SaveAsChoice&) override { return false; }
    void AddFileToWorkspace(const QString&, std::int32_t) override {}

    std::int32_t encoding = ENCODING_AUTO;
    std::int32_t bomLength = 0;

private:
    // Held as a member so that the name assigned to m_settings in the constructor lives as long as
    // the settings do.
    char m_face[kFaceNameSize] = "Monospace";
    ViewSettings m_settings;
    CLexerDefinitionList m_lexers;
    CNavigationHistory m_history;
};

}  // namespace

// Exit status is 2 without a file argument, 1 when the open or the save fails and 0 otherwise, so
// a calling script can tell a usable run from a broken one.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_doc_bench FILE [--braces]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    CWinApp winApp;
    BenchHost host(argc > 2 && std::strcmp(argv[2], "--braces") == 0);
    // The host is a local declared before the frame, so it is destroyed after the frame and can
    // still answer while the frame's windows exist.
    SetTextHost(&host);
    CMDIFrameWnd main(128);
    winApp.m_pMainWnd = &main;
    auto docTemplate =
        std::make_unique<CMultiDocTemplate>(129, "\nUntitled\nScrivora\n\n\nText.Document\nText Document");
    SetTextDocumentFactories(*docTemplate);
    // AddDocTemplate takes over the unique_ptr and leaves docTemplate empty, so the raw pointer
    // for opening the file has to be taken first.
    CMultiDocTemplate* text = docTemplate.get();
    winApp.AddDocTemplate(std::move(docTemplate));
    main.resize(1200, 800);
    main.show();

    QElapsedTimer timer;
    timer.start();
    // Detection belongs to the timed open. Its results must reach the host before OpenDocumentFile
    // runs, because GetOpenEncoding answers from these fields.
    const FileDetection detected = DetectFileForOpen(path);
    host.encoding = detected.encoding;
    host.bomLength = detected.bomLength;
    // The cast gives null both for a failed open and for a document of another class, so one test
    // covers the two cases.
    auto* doc = qobject_cast<CQuireDoc*>(text->OpenDocumentFile(path));
    if (!doc) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    const double loadMs = timer.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    // Counted from the same start as loadMs, so it includes the load: 120 ms of loading and 30 ms
    // of event handling print as 120 and 150.
    const double shownMs = timer.nsecsElapsed() / 1e6;
    CMFCScintilla& editor = doc->GetFirstTextView()->GetScintilla();
    editor.setFocus();
    // Read once before a key is sent, so both places come from the length as loaded: 1,000,000
    // bytes give 1,000,000 and 500,000.
    const CMFCScintilla::Position end = editor.GetLength();
    std::printf("document %s: encoding %d\n", argv[1], doc->GetEncoding());
    std::printf("open %.1f ms, shown %.1f ms, peak memory %.1f MB\n", loadMs, shownMs,
                PeakMemoryKb() / 1024.0);
    std::printf("keystroke at end %.3f ms, in the middle %.3f ms\n", KeystrokeMs(editor, end),
                KeystrokeMs(editor, end / 2));
    // Gives the save a change to write. The key goes out before the clock restarts, so its cost
    // stays out of the save time.
    SendKey(editor, Qt::Key_X, QStringLiteral("x"));
    timer.restart();
    // A handled command is not enough: if the document still counts as modified afterwards, the
    // save is reported as FAILED.
    const bool saved = main.ExecuteCommand(framework::ID_FILE_SAVE) && !doc->IsModified();
    std::printf("save %s in %.1f ms\n", saved ? "done" : "FAILED", timer.nsecsElapsed() / 1e6);
    SetTextHost(nullptr);
    return saved ? 0 : 1;
}
