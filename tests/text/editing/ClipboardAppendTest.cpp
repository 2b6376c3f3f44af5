/*
 * Checks that CopyAppend and CutAppend put the selection behind the text already on the clipboard,
 * and that cutting then removes it from the editor. SetUp selects "beta" in "alpha beta", and each
 * test first gives the clipboard its starting content. The clipboard is shared by the whole
 * application, so no test may rely on what another left there.
 */
#include "text/editing/ClipboardAppend.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

class ClipboardAppendTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        SetText("alpha beta");
        m_editor.SetSel(Find("beta"), Find("beta") + 4);
    }
    QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }
};

TEST_F(ClipboardAppendTest, CopyAppendAddsTheSelectionToTheClipboardText) {
    Clipboard().setText("old ");
    EXPECT_TRUE(editing::CopyAppend(m_editor));
    EXPECT_EQ(Clipboard().text(), "old beta");
    EXPECT_EQ(Text(), "alpha beta");
}

TEST_F(ClipboardAppendTest, ClipboardWithoutTextCountsAsEmpty) {
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setImageData(QImage(2, 2, QImage::Format_RGB32));
    Clipboard().setMimeData(mime);
    EXPECT_TRUE(editing::CutAppend(m_editor));
    EXPECT_EQ(Clipboard().text(), "beta");
    EXPECT_EQ(Text(), "alpha ");
}

TEST_F(ClipboardAppendTest, CutAppendDeletesTheSelectionAfterAppending) {
    Clipboard().setText("\xC3\xA9 ");
    EXPECT_TRUE(editing::CutAppend(m_editor));
    EXPECT_EQ(Clipboard().text(), QString::fromUtf8("\xC3\xA9 beta"));
    EXPECT_EQ(Text(), "alpha ");
    // The deletion is one undo step.
    m_editor.Undo();
    EXPECT_EQ(Text(), "alpha beta");
}

TEST_F(ClipboardAppendTest, NothingSelectedLeavesClipboardAndText) {
    Clipboard().setText("kept");
    SetCaret(2);
    // Both return false without a selection, and the clipboard must keep its old text rather than
    // be written again with nothing added.
    EXPECT_FALSE(editing::CopyAppend(m_editor));
    EXPECT_FALSE(editing::CutAppend(m_editor));
    EXPECT_EQ(Clipboard().text(), "kept");
    EXPECT_EQ(Text(), "alpha beta");
}

}  // namespace
