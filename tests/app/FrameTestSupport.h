#pragma once
// A shown main frame with real text documents (the program's own text host answers their views)
// beside plain documents of the other kinds, and a recorder that answers every message box.
#include "AppTestSupport.h"
#include "app/ModalDialog.h"
#include "platform/MessageBox.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireFrame.h"
#include "text/document/QuireView.h"
#include "text/document/TextTemplate.h"

#include <QEventLoop>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

namespace apptest {

// Runs a nested event loop, as a shown question does, and delivers the request from inside it.
inline void DeliverInNestedLoop(const std::function<void()>& request) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        request();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
}

// Installs a runner for the frame's modal dialogs for the life of the object.
class DialogAnswerer {
public:
    explicit DialogAnswerer(ModalDialogRunner runner) : m_previous(SetModalDialogRunner(std::move(runner))) {}
    ~DialogAnswerer() { SetModalDialogRunner(m_previous); }

private:
    ModalDialogRunner m_previous;
};

class FrameWithDocumentsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UsePlainDocumentKinds();
        SetTextDocumentFactories(*theApp.GetTextTemplate());
    }

    CMainFrame& ShownFrame() {
        CMainFrame& frame = OpenFrame();
        frame.RestoreFrameState();
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        Settle();
        return frame;
    }
    // A new text document holding the text, its caret at the start.
    static CQuireDoc* NewText(const std::string& text) {
        auto* doc = qobject_cast<CQuireDoc*>(theApp.GetTextTemplate()->OpenDocumentFile({}));
        EXPECT_NE(doc, nullptr);
        if (!doc) return nullptr;
        CMFCScintilla& editor = EditorOf(doc);
        editor.AddText(text.data(), static_cast<CMFCScintilla::Position>(text.size()));
        editor.EmptyUndoBuffer();
        editor.SetSavePoint();
        editor.SetSel(0, 0);
        Settle();
        return doc;
    }
    static CDocument* NewHex() { return theApp.GetHexTemplate()->OpenDocumentFile({}); }
    static CQuireView* ViewOf(CQuireDoc* doc) { return doc->GetFirstTextView(); }
    static CMFCScintilla& EditorOf(CQuireDoc* doc) { return ViewOf(doc)->GetScintilla(); }
    static CQuireFrame* FrameOf(CQuireDoc* doc) { return ViewOf(doc)->GetQuireFrame(); }
    static std::string TextOf(const CMFCScintilla& editor) {
        const auto length = editor.GetLength();
        return std::string(editor.GetRangePointer(0, length), static_cast<size_t>(length));
    }

    testsupport::MessageBoxAnswerer m_boxes;
};

}  // namespace apptest
