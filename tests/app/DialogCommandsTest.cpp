// Help > About and View > View As > More ...: the commands, their dialogs and what they change.
#include "FrameTestSupport.h"
#include "app/ModalDialog.h"
#include "options/AboutDlg.h"
#include "resources/CommandIds.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

using apptest::FrameWithDocumentsTest;

namespace {

// Installs a runner for the frame's modal dialogs for the life of the object.
class DialogAnswerer {
public:
    explicit DialogAnswerer(ModalDialogRunner runner) : m_previous(SetModalDialogRunner(std::move(runner))) {}
    ~DialogAnswerer() { SetModalDialogRunner(m_previous); }

private:
    ModalDialogRunner m_previous;
};

// Shows the dialog, presses the key in it and reports how the dialog ended.
int PressKey(QDialog& dialog, Qt::Key key) {
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, key);
    return dialog.result();
}

bool RunCommand(CMainFrame& frame, framework::UINT id) {
    CCmdUI ui(id);
    if (!frame.OnCmdMsg(id, &ui) || !ui.IsEnabled()) return false;
    return frame.OnCmdMsg(id, nullptr);
}

using DialogCommandsTest = FrameWithDocumentsTest;

TEST_F(DialogCommandsTest, AboutShowsTheProductOwnedByTheFrameWithTheCreditsInTheSmallFont) {
    CMainFrame& frame = ShownFrame();
    int shown = 0;
    DialogAnswerer answerer([&](QDialog& dialog) {
        ++shown;
        auto* about = qobject_cast<CAboutDlg*>(&dialog);
        EXPECT_NE(about, nullptr);
        if (!about) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(about->parentWidget(), &frame);
        EXPECT_EQ(about->windowTitle(), "About Mirelight Scrivora");
        QStringList texts;
        const QLabel* credits = about->findChild<QLabel*>(CAboutDlg::kCreditsName);
        EXPECT_EQ(credits, about->GetCredits());
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;  // the icon
            texts << label->text();
            if (label == credits) {
                EXPECT_EQ(label->font().pointSize(), CAboutDlg::kCreditsPointSize);
                EXPECT_EQ(label->font().family(), QApplication::font().family());
            } else {
                EXPECT_EQ(label->font(), about->font()) << label->text().toStdString();
            }
        }
        EXPECT_TRUE(texts.contains("Mirelight Scrivora"));
        EXPECT_TRUE(texts.contains("Version 3.0"));
        EXPECT_EQ(texts.size(), 4);
        const QList<QPushButton*> buttons = about->findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), 1);
        if (!buttons.isEmpty()) {
            EXPECT_EQ(buttons.first()->text(), "OK");
            EXPECT_TRUE(buttons.first()->isDefault());
        }
        return PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(RunCommand(frame, res::ID_APP_ABOUT));
    EXPECT_EQ(shown, 1);
}

// Enter ends the box as OK does, Escape as the close box; each box is gone once the command ends.
TEST_F(DialogCommandsTest, AboutEndsWithEnterOrEscapeAndLeavesNothingBehind) {
    CMainFrame& frame = ShownFrame();
    const struct {
        Qt::Key key;
        int result;
    } kCases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& c : kCases) {
        int result = -1;
        DialogAnswerer answerer([&](QDialog& dialog) { return result = PressKey(dialog, c.key); });
        for (int i = 0; i < 3; ++i) {
            result = -1;
            ASSERT_TRUE(RunCommand(frame, res::ID_APP_ABOUT));
            EXPECT_EQ(result, c.result);
        }
        EXPECT_TRUE(frame.findChildren<CAboutDlg*>().isEmpty());
    }
}

}  // namespace
