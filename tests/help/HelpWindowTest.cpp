// The help window: contents, index and search tabs, pages by context, links between pages, and its
// placement kept from one window to the next.
#include "common/Registry.h"
#include "help/HelpWindow.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::SetRegistryFolder(m_dir.path());
    }
    void TearDown() override { common::SetRegistryFolder({}); }

    QTemporaryDir m_dir;
};

TEST_F(HelpWindowTest, ContextsShowTheirPageAtTheAnchorAndUnknownOnesShowNothing) {
    CHelpWindow window;
    EXPECT_TRUE(window.DisplayContext(0x2008C));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CurrentTopic().toStdString(), "find-in-files.html");
    EXPECT_TRUE(window.DisplayContext(help::HID_BASE_COMMAND + 57601));
    EXPECT_EQ(window.CurrentTopic().toStdString(), "menu-file.html#open");
    // The contents tree follows the page shown.
    ASSERT_NE(window.GetContentsTree()->currentItem(), nullptr);
    EXPECT_EQ(window.GetContentsTree()->currentItem()->text(0).toStdString(), "File menu");
    EXPECT_FALSE(window.DisplayContext(0x10001));
    EXPECT_EQ(window.CurrentTopic().toStdString(), "menu-file.html#open");
    EXPECT_FALSE(window.DisplayTopic("no-such-page.html"));
}

TEST_F(HelpWindowTest, ContentsIndexAndSearchOpenTheirTabsAndLeadToPages) {
    CHelpWindow window;
    window.DisplayContents();
    EXPECT_EQ(window.CurrentTab(), CHelpWindow::TabContents);
    EXPECT_EQ(window.CurrentTopic().toStdString(), "index.html");
    EXPECT_GT(window.GetContentsTree()->topLevelItemCount(), 3);

    // The index is there however its tab is chosen.
    window.findChild<QTabWidget*>()->setCurrentIndex(CHelpWindow::TabIndex);
    EXPECT_GT(window.GetIndexList()->count(), 50);
    window.DisplayIndex();
    EXPECT_EQ(window.CurrentTab(), CHelpWindow::TabIndex);
    QTest::keyClicks(window.GetIndexBox(), "regular exp");
    ASSERT_NE(window.GetIndexList()->currentItem(), nullptr);
    EXPECT_TRUE(window.GetIndexList()->currentItem()->text().startsWith("Regular exp", Qt::CaseInsensitive));
    QTest::keyClick(window.GetIndexBox(), Qt::Key_Return);
    EXPECT_TRUE(window.CurrentTopic().startsWith("regular-expressions.html"));

    window.DisplaySearch();
    EXPECT_EQ(window.CurrentTab(), CHelpWindow::TabSearch);
    QTest::keyClicks(window.GetSearchBox(), "lookbehind");
    QTest::keyClick(window.GetSearchBox(), Qt::Key_Return);
    ASSERT_EQ(window.GetSearchResults()->count(), 1);
    emit window.GetSearchResults()->itemActivated(window.GetSearchResults()->item(0));
    EXPECT_EQ(window.CurrentTopic().toStdString(), "regular-expressions.html");
    // The page opens on the word found.
    EXPECT_EQ(window.GetBrowser()->textCursor().selectedText().toLower().toStdString(), "lookbehind");
}

TEST_F(HelpWindowTest, LinksLeadToOtherPagesAndBackGoesBack) {
    CHelpWindow window;
    window.DisplayTopic("find-in-files.html");
    QTextBrowser* browser = window.GetBrowser();
    EXPECT_FALSE(browser->toPlainText().isEmpty());
    browser->setSource(QUrl("regular-expressions.html#find-in-files"));
    EXPECT_EQ(window.CurrentTopic().toStdString(), "regular-expressions.html#find-in-files");
    browser->backward();
    EXPECT_EQ(window.CurrentTopic().toStdString(), "find-in-files.html");
}

TEST_F(HelpWindowTest, TheWindowRemembersItsPlacement) {
    QRect placed;
    {
        CHelpWindow window;
        window.DisplayContents();
        window.setGeometry(130, 120, 700, 450);
        placed = window.geometry();
        window.close();
    }
    CHelpWindow again;
    again.DisplayContents();
    EXPECT_EQ(again.geometry().size(), placed.size());
}

TEST_F(HelpWindowTest, TheFirstPlacementIsOverTheMiddleOfTheProgramsWindow) {
    QWidget main;
    main.setGeometry(300, 200, 1000, 700);
    main.show();
    CHelpWindow window(&main);
    window.DisplayContents();
    EXPECT_LE((window.geometry().center() - main.geometry().center()).manhattanLength(), 20);
}

// Help asked for from a modal dialog is usable beside it: it takes clicks and Escape closes it, and
// the dialog still takes clicks and Escape. Input goes through the window system, where a window
// that a modal dialog blocks gets none.
TEST_F(HelpWindowTest, HelpOpenedFromAModalDialogIsUsableBesideTheDialog) {
    QWidget main;
    main.setGeometry(100, 100, 900, 700);
    main.show();
    CHelpWindow help(&main);
    QDialog dialog(&main);
    auto* button = new QPushButton("Press", &dialog);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    bool checked = false;
    QTimer::singleShot(0, &dialog, [&] {
        help.DisplayTopic("find-in-files.html");
        help.DisplayContents();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&help));
        EXPECT_EQ(help.windowModality(), Qt::NonModal);
        // A click in help: its Home button goes back to the contents page.
        QToolButton* home = nullptr;
        for (QToolButton* tool : help.findChildren<QToolButton*>()) {
            if (tool->text() == "Home") home = tool;
        }
        ASSERT_NE(home, nullptr);
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, home->mapTo(&help, home->rect().center()));
        EXPECT_EQ(help.CurrentTopic().toStdString(), "index.html");
        // The dialog still takes clicks.
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&dialog, button->rect().center()));
        EXPECT_EQ(pressed, 1);
        // Escape in help closes help, also with the keyboard in the page, and the dialog stays.
        help.activateWindow();
        help.GetBrowser()->setFocus();
        QTest::keyClick(help.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(help.isVisible());
        EXPECT_TRUE(dialog.isVisible());
        checked = true;
        // Escape in the dialog ends it.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
    });
    QTimer::singleShot(10000, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(checked);
}

// Where neither side of the dialog has room for help as wide as it is, help is made narrower rather
// than put over the dialog.
TEST_F(HelpWindowTest, HelpFromADialogLeavesTheDialogInSight) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(room);
    main.show();
    CHelpWindow help(&main);
    help.resize(room.width() * 2 / 3, room.height() / 2);
    QDialog dialog(&main);
    dialog.setGeometry(room.center().x() - room.width() / 16, room.center().y() - 50, room.width() / 8, 100);
    bool checked = false;
    QTimer::singleShot(0, &dialog, [&] {
        help.DisplayContents();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&help));
        EXPECT_FALSE(help.frameGeometry().intersects(dialog.frameGeometry()))
            << "help " << help.frameGeometry().x() << "+" << help.frameGeometry().width() << ", dialog "
            << dialog.frameGeometry().x() << "+" << dialog.frameGeometry().width();
        EXPECT_TRUE(room.contains(help.frameGeometry()));
        checked = true;
        dialog.reject();
    });
    QTimer::singleShot(10000, &dialog, &QDialog::reject);
    dialog.exec();
    EXPECT_TRUE(checked);
}

}  // namespace
