// Help > About and View > View As > More ...: the commands, their dialogs and what they change.
#include "FrameTestSupport.h"
#include "app/ModalDialog.h"
#include "options/AboutDlg.h"
#include "options/ViewAsDlg.h"
#include "resources/CommandIds.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <functional>

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

namespace {

// Shows the dialog, presses the key in it and reports how the dialog ended.
int PressKey(QDialog& dialog, Qt::Key key) {
    // The window has to be exposed before the key is sent. The key is handled before keyClick
    // returns, so result() then tells how the dialog ended.
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, key);
    return dialog.result();
}

bool RunCommand(CMainFrame& frame, framework::UINT id) {
    // Works in two passes, as a menu does: the first call, with a CCmdUI, only asks for the state,
    // and the second, with a null pointer, runs the command. A command that is not handled or is
    // disabled returns false and is not run.
    CCmdUI ui(id);
    if (!frame.OnCmdMsg(id, &ui) || !ui.IsEnabled()) return false;
    return frame.OnCmdMsg(id, nullptr);
}

using DialogCommandsTest = FrameWithDocumentsTest;

TEST_F(DialogCommandsTest, AboutShowsTheProductOwnedByTheFrameWithTheCreditsInTheSmallFont) {
    CMainFrame& frame = ShownFrame();
    int shown = 0;
    // The answerer must exist before the command runs and stay alive until it returns, because the
    // dialog is answered during that call.
    DialogAnswerer answerer([&](QDialog& dialog) {
        ++shown;
        auto* about = qobject_cast<CAboutDlg*>(&dialog);
        EXPECT_NE(about, nullptr);
        // Ends the dialog when it has the wrong type, since the checks below would use a null
        // pointer.
        if (!about) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(about->parentWidget(), &frame);
        EXPECT_EQ(about->windowTitle(), "About Mirelight Scrivora");
        QStringList texts;
        const QLabel* credits = about->findChild<QLabel*>(CAboutDlg::kCreditsName);
        // The label found by its object name and the one the accessor returns must be the same
        // object; the loop below relies on that to tell the credits from the other labels.
        EXPECT_EQ(credits, about->GetCredits());
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;  // the icon
            texts << label->text();
            if (label == credits) {
                EXPECT_EQ(label->font().pointSize(), CAboutDlg::kCreditsPointSize);
                EXPECT_EQ(label->font().family(), QApplication::font().family());
            } else {
                // Every other label keeps the font of the dialog, so the small size stays confined
                // to the credits.
                EXPECT_EQ(label->font(), about->font()) << label->text().toStdString();
            }
        }
        EXPECT_TRUE(texts.contains("Mirelight Scrivora"));
        EXPECT_TRUE(texts.contains("Version 3.0"));
        EXPECT_EQ(texts.size(), 4);
        const QList<QPushButton*> buttons = about->findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), 1);
        // A failed EXPECT does not stop the lambda, so an empty list has to be kept away from
        // first().
        if (!buttons.isEmpty()) {
            EXPECT_EQ(buttons.first()->text(), "OK");
            EXPECT_TRUE(buttons.first()->isDefault());
        }
        // Return is sent to the dialog and not to the button, so it works through the default
        // button checked above.
        return PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(RunCommand(frame, res::ID_APP_ABOUT));
    EXPECT_EQ(shown, 1);
}

// The caption is shown whole: the box asks for no minimise or maximise button and is wider than its
// caption in a bold title font, with room for the frame's icon, close button and padding.
TEST_F(DialogCommandsTest, AboutIsWideEnoughForItsCaption) {
    CMainFrame& frame = ShownFrame();
    DialogAnswerer answerer([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        QFont titleFont = dialog.font();
        titleFont.setBold(true);
        // The allowance grows with the style: a title bar 24 pixels high adds 96 pixels to the
        // width of the caption.
        const int frameRoom = 4 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        EXPECT_GE(dialog.width(),
                  QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + frameRoom);
        return PressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(RunCommand(frame, res::ID_APP_ABOUT));
}

// Enter ends the box as OK does, Escape as the close box; each box is gone once the command ends.
TEST_F(DialogCommandsTest, AboutEndsWithEnterOrEscapeAndLeavesNothingBehind) {
    CMainFrame& frame = ShownFrame();
    const struct {
        Qt::Key key;
        int result;
    } kCases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& c : kCases) {
        // The value -1 is neither Accepted (1) nor Rejected (0), so a run in which no dialog
        // appeared cannot pass on an old result. It is set again before each run.
        int result = -1;
        DialogAnswerer answerer([&](QDialog& dialog) { return result = PressKey(dialog, c.key); });
        // Repeated so that a box left over from one run has the chance to disturb the next.
        for (int i = 0; i < 3; ++i) {
            result = -1;
            ASSERT_TRUE(RunCommand(frame, res::ID_APP_ABOUT));
            EXPECT_EQ(result, c.result);
        }
        // No About box may remain a child of the frame, or each use of the command would add
        // another.
        EXPECT_TRUE(frame.findChildren<CAboutDlg*>().isEmpty());
    }
}

// The View As dialog of the active text frame, driven through its real list and buttons.
class ViewAsDialogTest : public FrameWithDocumentsTest {
protected:
    // Copies of one shipped definition: every copy has the same menu name.
    QString LexerFolderWith(int copies) {
        // The folder name carries the number of copies, so folders of different sizes do not mix.
        // Zero copies gives a folder that exists but is empty.
        const QString folder = m_dir.path() + QStringLiteral("/lexers%1").arg(copies);
        QDir().mkpath(folder);
        const QString source =
            theApp.GetMainFrame()->GetLexerDefinitions().GetFolder() + QStringLiteral("/cpp.config");
        for (int i = 0; i < copies; ++i)
            QFile::copy(source, folder + QStringLiteral("/lexer%1.config").arg(i, 2, 10, QLatin1Char('0')));
        return folder;
    }
    static QListWidget* ListOf(QDialog& dialog) {
        return dialog.findChild<QListWidget*>(CViewAsManagerDialog::kListName);
    }
    // Matches the exact button text and returns null if there is none. The callers use the result
    // without a check, so the text must be one the dialog really shows.
    static QPushButton* ButtonOf(QDialog& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text) return button;
        }
        return nullptr;
    }
    // The rectangle is in viewport coordinates, which is why clicks go to the viewport and not to
    // the list. The row must be scrolled into view first.
    static QPoint RowCentre(QListWidget& list, int row) {
        return list.visualItemRect(list.item(row)).center();
    }
    // A person's double click: a first click, then the second press that the system reports as double.
    static void DoubleClick(QListWidget& list, QPoint at) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    // The index of a definition with a lexer, other than the one given.
    static int OtherLexedDefinition(const CMainFrame& frame, int besides) {
        // Passing -1 for the excluded index leaves nothing out. The result is -1 when no
        // definition fits, so callers have to check it.
        for (int i = 0; i < static_cast<int>(frame.GetLexerDefinitions().GetCount()); ++i) {
            if (i != besides && !frame.GetLexerDefinitions().GetDefinition(i).GetLexer().isEmpty()) return i;
        }
        return -1;
    }
};

enum class Action { PressOk, ClickRowThenOk, ClickRowThenCancel, DoubleClickRow };

// One way of ending the dialog and its expected outcome. The last field tells whether the frame
// ends with the chosen index or keeps the preset.
struct ViewAsCase {
    const char* name;
    Action action;
    bool accepted;
    bool chosenBecomesFramesIndex;
};

const ViewAsCase kViewAsCases[] = {
    {"OkWithoutTouchingKeepsThePreset", Action::PressOk, true, false},
    {"ClickedRowAndOk", Action::ClickRowThenOk, true, true},
    {"CancelIgnoresTheClickedRow", Action::ClickRowThenCancel, false, false},
    {"DoubleClickedRowEndsAsOk", Action::DoubleClickRow, true, true},
};

TEST_F(ViewAsDialogTest, ListsEveryDefinitionInOrderAndAppliesTheChosenOneOnOk) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("int main() {}\n");
    CQuireFrame* child = FrameOf(doc);
    // Both the preset and the chosen definition have a lexer, so applying either can be told apart
    // from an editor without one.
    const int preset = OtherLexedDefinition(frame, -1);
    ASSERT_GE(preset, 0);
    ViewOf(doc)->ApplyLexerIndex(preset);
    const int chosen = OtherLexedDefinition(frame, preset);
    ASSERT_GE(chosen, 0);
    for (const ViewAsCase& c : kViewAsCases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same state: the frame's index is the preset, but the editor
        // has no lexer. A lexer present afterwards proves that OK applied a definition, even where
        // the index did not change.
        child->SetLexerIndex(preset);
        CMFCScintilla& editor = EditorOf(doc);
        editor.Call(QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_NULL);
        int result = -1;
        DialogAnswerer answerer([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "View As ...");
            EXPECT_EQ(dialog.parentWidget(), child);
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QListWidget* list = ListOf(dialog);
            if (!list) return static_cast<int>(QDialog::Rejected);
            EXPECT_EQ(static_cast<size_t>(list->count()), frame.GetLexerDefinitions().GetCount());
            for (int i = 0; i < list->count(); ++i)
                EXPECT_EQ(list->item(i)->text(), frame.GetLexerDefinitions().GetDefinition(i).GetMenuName());
            // The dialog opens with the current definition of the frame selected, so OK without
            // touching anything keeps it.
            EXPECT_EQ(list->currentRow(), preset);
            // A row outside the visible part could not be hit by the click, so it is scrolled into
            // view first.
            list->scrollToItem(list->item(chosen));
            switch (c.action) {
                case Action::PressOk:
                    ButtonOf(dialog, "OK")->click();
                    break;
                case Action::ClickRowThenOk:
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(*list, chosen));
                    ButtonOf(dialog, "OK")->click();
                    break;
                case Action::ClickRowThenCancel:
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(*list, chosen));
                    ButtonOf(dialog, "Cancel")->click();
                    break;
                case Action::DoubleClickRow:
                    DoubleClick(*list, RowCentre(*list, chosen));
                    break;
            }
            // Every action, the double click included, must already have ended the dialog by
            // itself.
            EXPECT_FALSE(dialog.isVisible());
            return result = dialog.result();
        });
        ASSERT_TRUE(RunCommand(frame, res::ID_VIEW_AS_MORE));
        EXPECT_EQ(result, c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(child->GetLexerIndex(), c.chosenBecomesFramesIndex ? chosen : preset);
        // OK applies the frame's definition; Cancel leaves the editor as it was.
        EXPECT_EQ(editor.GetLexer() != QsciScintillaBase::SCLEX_NULL, c.accepted);
    }
}

// Every copy has the same menu name: the row, not the name, decides.
TEST_F(ViewAsDialogTest, SameMenuNamesAreSeparateRows) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("text\n");
    // Three copies give rows 0 to 2 with equal texts. The test picks row 2, because a search by
    // name would stop at row 0.
    frame.GetLexerDefinitions().LoadAll(LexerFolderWith(3));
    ViewOf(doc)->ApplyLexerIndex(0);
    DialogAnswerer answerer([&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = ListOf(dialog);
        if (!list) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), list->item(2)->text());
        DoubleClick(*list, RowCentre(*list, 2));
        return dialog.result();
    });
    ASSERT_TRUE(RunCommand(frame, res::ID_VIEW_AS_MORE));
    EXPECT_EQ(FrameOf(doc)->GetLexerIndex(), 2);
}

// A list that Qt lets the user clear (Ctrl+click) keeps the last choice for OK.
TEST_F(ViewAsDialogTest, ClearedListKeepsTheLastChoice) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("text\n");
    frame.GetLexerDefinitions().LoadAll(LexerFolderWith(3));
    ViewOf(doc)->ApplyLexerIndex(0);
    DialogAnswerer answerer([&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = ListOf(dialog);
        if (!list) return static_cast<int>(QDialog::Rejected);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(*list, 2));
        // The second click, with Ctrl held, takes the selection away again. The dialog must still
        // return row 2 and not the 0 it started with.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(*list, 2));
        EXPECT_TRUE(list->selectedItems().isEmpty());
        ButtonOf(dialog, "OK")->click();
        return dialog.result();
    });
    ASSERT_TRUE(RunCommand(frame, res::ID_VIEW_AS_MORE));
    EXPECT_EQ(FrameOf(doc)->GetLexerIndex(), 2);
}

// A preset outside the list selects nothing, and a double click then on no item leaves the dialog
// open; an empty list returns the preset on OK and the editor gets the plain fallback.
TEST_F(ViewAsDialogTest, PresetOutsideTheListAndAnEmptyList) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("int main() {}\n");
    // The lexer is applied while the full list is loaded. Emptying the list afterwards leaves the
    // frame with an index that no longer refers to any entry.
    ViewOf(doc)->ApplyLexerIndex(OtherLexedDefinition(frame, -1));
    frame.GetLexerDefinitions().LoadAll(LexerFolderWith(0));
    const int preset = FrameOf(doc)->GetLexerIndex();
    CMFCScintilla& editor = EditorOf(doc);
    // The editor must start with a lexer, or the fallback checked at the end could not be seen as
    // a change.
    ASSERT_NE(editor.GetLexer(), QsciScintillaBase::SCLEX_NULL);
    DialogAnswerer answerer([&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = ListOf(dialog);
        if (!list) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(list->count(), 0);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        // With no rows this point lies on no item, so the double click must not count as a choice.
        DoubleClick(*list, QPoint(5, 5));
        EXPECT_TRUE(dialog.isVisible());
        ButtonOf(dialog, "OK")->click();
        return dialog.result();
    });
    ASSERT_TRUE(RunCommand(frame, res::ID_VIEW_AS_MORE));
    // With nothing to choose from, OK hands the preset back unchanged, while the editor loses its
    // lexer because the index finds no definition.
    EXPECT_EQ(FrameOf(doc)->GetLexerIndex(), preset);
    EXPECT_EQ(editor.GetLexer(), QsciScintillaBase::SCLEX_NULL);
}

TEST_F(ViewAsDialogTest, MoreIsOfferedOnlyWhileATextFrameIsActive) {
    CMainFrame& frame = ShownFrame();
    // Asks only for the state, with no document open, so no dialog can appear here.
    CCmdUI none(res::ID_VIEW_AS_MORE);
    frame.OnCmdMsg(res::ID_VIEW_AS_MORE, &none);
    EXPECT_FALSE(none.IsEnabled());
    int shown = 0;
    DialogAnswerer answerer([&](QDialog&) {
        ++shown;
        return static_cast<int>(QDialog::Rejected);
    });
    NewText("text\n");
    EXPECT_TRUE(RunCommand(frame, res::ID_VIEW_AS_MORE));
    EXPECT_EQ(shown, 1);
    // The hex document takes over as the active one. The text document is still open, so it is the
    // active frame that decides, not whether a text document exists.
    NewHex();
    Settle();
    EXPECT_FALSE(RunCommand(frame, res::ID_VIEW_AS_MORE));
    // The count is still 1, so the refused command did not bring up the dialog.
    EXPECT_EQ(shown, 1);
}

}  // namespace
