// A second close, Exit or Close All But Selected that arrives while a document's save question is
// up (the question runs a nested event loop): one question for each document, nothing freed under
// the question, and every other document left open with its text.
#include <QEventLoop>
#include <QLibrary>
#include <QTimer>
#include <functional>
#include <ostream>

#include "HexFrameTestSupport.h"
#include "hex/HexDocument.h"
#include "hex/HexDocumentKind.h"
#include "hex/HexEditView.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBarProjTree.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"

using apptest::FrameWithDocumentsTest;

namespace {

enum class Request { FileClose, FrameClose, Exit, CloseAllButSelected };

const char* NameOf(Request request) {
    switch (request) {
        case Request::FileClose:
            return "FileClose";
        case Request::FrameClose:
            return "FrameClose";
        case Request::Exit:
            return "Exit";
        case Request::CloseAllButSelected:
            return "CloseAllButSelected";
    }
    return "";
}

struct CloseCase {
    bool hex;          // the document asked about is a hex document, else a text document
    Request first;     // the request that asks the question
    Request second;    // the request that arrives while the question is up
    bool closesFirst;  // the first request goes on to close the document once it is saved
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << (c.hex ? "hex " : "text ") << NameOf(c.first) << " then " << NameOf(c.second);
}

using apptest::DeliverInNestedLoop;

class CloseQuestionTest : public apptest::FrameWithHexTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    static void Type(CQuireDoc* doc, const std::string& text) {
        EditorOf(doc).AddText(text.data(), static_cast<CMFCScintilla::Position>(text.size()));
    }
    static CMDIChildWnd* FrameOfDoc(CDocument* doc) { return doc->GetFirstView()->GetParentFrame(); }

    void Send(Request request, CDocument* doc) {
        switch (request) {
            case Request::FileClose:
                m_frame->MDIActivate(FrameOfDoc(doc));
                m_frame->ExecuteCommand(res::ID_FILE_CLOSE);
                break;
            case Request::FrameClose:
                FrameOfDoc(doc)->close();
                break;
            case Request::Exit:
                m_frame->ExecuteCommand(res::ID_APP_EXIT);
                break;
            case Request::CloseAllButSelected:
                m_frame->ExecuteCommand(res::ID_FILE_CLOSE_ALL_BUT_SELECTED);
                break;
        }
    }
};

TEST_P(CloseQuestionTest, ASecondRequestDuringTheSaveQuestionIsIgnored) {
    const CloseCase& param = GetParam();
    CMainFrame& frame = ShownFrame();

    // The document asked about, modified, with a file to save to.
    QPointer<CDocument> asked;
    QString askedPath;
    QByteArray saved;
    if (param.hex) {
        askedPath = Write("asked.bin", QByteArray("abcdef", 6));
        asked = theApp.OpenFileAsHex(askedPath);
        ASSERT_NE(qobject_cast<CHexDocument*>(asked.data()), nullptr);
        QTest::keyClicks(qobject_cast<CHexEditView*>(asked->GetFirstView())->GetHexWnd().GetWindow(), "00");
        saved = QByteArray("\0bcdef", 6);
    } else {
        askedPath = Write("asked.txt", "old text\n");
        asked = theApp.OpenDocumentFile(askedPath);
        auto* text = qobject_cast<CQuireDoc*>(asked.data());
        ASSERT_NE(text, nullptr);
        Type(text, "new ");
        saved = "new old text\n";
    }
    ASSERT_TRUE(asked->IsModified());

    // Other documents with unsaved changes, one of them untitled, and an unchanged one that is
    // active while Close All But Selected runs.
    const QString otherPath = Write("other.txt", "other\n");
    QPointer<CQuireDoc> other = qobject_cast<CQuireDoc*>(theApp.OpenDocumentFile(otherPath));
    ASSERT_NE(other, nullptr);
    Type(other, "changed ");
    QPointer<CQuireDoc> untitled = NewText("");
    ASSERT_NE(untitled, nullptr);
    Type(untitled, "untitled notes\n");
    QPointer<CQuireDoc> unchanged = NewText("unchanged\n");
    ASSERT_NE(unchanged, nullptr);
    frame.MDIActivate(FrameOfDoc(unchanged));

    const std::string askedText = "Save changes to " + askedPath.toStdString() + "?";
    int askedCount = 0;
    m_boxes.Respond([&](const testsupport::ShownBox& box) {
        if (box.text != askedText) return int(platform::IDCANCEL);
        if (++askedCount == 1) DeliverInNestedLoop([&] { Send(param.second, asked); });
        return int(platform::IDYES);
    });
    Send(param.first, asked);
    Settle();
    Settle();

    EXPECT_EQ(askedCount, 1) << m_boxes.TextList().join(u'\n').toStdString();
    EXPECT_EQ(testsupport::ReadFileData(askedPath), saved);
    EXPECT_EQ(asked.isNull(), param.closesFirst);
    EXPECT_TRUE(frame.isVisible());
    ASSERT_TRUE(other && untitled && unchanged);
    EXPECT_EQ(TextOf(EditorOf(other)), "changed other\n");
    EXPECT_EQ(TextOf(EditorOf(untitled)), "untitled notes\n");
    EXPECT_EQ(TextOf(EditorOf(unchanged)), "unchanged\n");
    EXPECT_TRUE(other->IsModified());
    EXPECT_TRUE(untitled->IsModified());
    // The program goes on: the other documents still close with a question of their own.
    m_boxes.Answer(platform::IDNO);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_APP_EXIT));
    Settle();
    EXPECT_FALSE(other || untitled || unchanged);
}

// Exit and Close All But Selected ask the other documents too: each answers Cancel, which stops
// them, so the document asked about is saved and stays open.
const CloseCase kCloseCases[] = {
    {false, Request::FileClose, Request::FileClose, true},
    {true, Request::FileClose, Request::FileClose, true},
    {false, Request::FileClose, Request::FrameClose, true},
    {true, Request::FrameClose, Request::FileClose, true},
    {false, Request::FileClose, Request::Exit, true},
    {true, Request::FileClose, Request::Exit, true},
    {false, Request::Exit, Request::Exit, false},
    {true, Request::Exit, Request::FileClose, false},
    {false, Request::CloseAllButSelected, Request::CloseAllButSelected, true},
    {true, Request::CloseAllButSelected, Request::Exit, true},
};

INSTANTIATE_TEST_SUITE_P(Requests, CloseQuestionTest, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.hex ? "Hex" : "Text") + NameOf(info.param.first) +
                                    "Then" + NameOf(info.param.second);
                         });

// The Project Explorer's questions: Exit is refused while one is up, a second close of the
// workspace during its save question is ignored, and a folder whose workspace closed while the
// delete question was up is not deleted a second time.
TEST_F(CloseQuestionTest, TheProjectExplorersQuestionsOutliveWhatHappensWhileTheyAreUp) {
    CMainFrame& frame = ShownFrame();
    CSolutionBarProjTree& project = GetProjectExplorer();
    ASSERT_TRUE(project.IsWorkspaceOpen());
    QTreeWidgetItem* folder = project.AddFolder(project.GetRootItem(), "Sources");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(project.AddFolder(folder, "Deeper"), nullptr);
    project.SelectItem(folder);
    project.SetModified(true);

    const std::string deleteQuestion = "Delete this folder and all its sub items?";
    const std::string saveQuestion = "Save workspace before closing?";
    int deleteAsked = 0;
    int saveAsked = 0;
    m_boxes.Respond([&](const testsupport::ShownBox& box) {
        if (box.text == saveQuestion && ++saveAsked == 1)
            DeliverInNestedLoop([&] { frame.ExecuteCommand(res::ID_FILE_CLOSE_WORKSPACE); });
        if (box.text == deleteQuestion && ++deleteAsked == 1) {
            DeliverInNestedLoop([&] {
                frame.ExecuteCommand(res::ID_APP_EXIT);
                frame.ExecuteCommand(res::ID_FILE_CLOSE_WORKSPACE);
            });
            return int(platform::IDOK);
        }
        return int(platform::IDNO);
    });
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_WORKSPACE_DELETE_FOLDER));
    Settle();
    EXPECT_EQ(deleteAsked, 1);
    EXPECT_EQ(saveAsked, 1) << m_boxes.TextList().join(u'\n').toStdString();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(project.IsWorkspaceOpen());
    EXPECT_EQ(project.topLevelItemCount(), 0);
}

}  // namespace
