// Every dialog a user reaches from the menus names its fields by their labels, as a screen reader
// reads them, and leaves no control the keyboard reaches without a name.
#include "FrameTestSupport.h"
#include "app/ModalDialog.h"
#include "app/SearchRouting.h"
#include "help/HelpWindow.h"
#include "hex/HexFindDialog.h"
#include "hex/HexGoto.h"
#include "options/FileInfoDialog.h"
#include "panes/TemplateManager.h"
#include "resources/CommandIds.h"
#include "tests/support/AccessibleNames.h"
#include "text/document/BackupHistoryDlg.h"
#include "text/document/DocumentBackups.h"

#include <QDialog>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <functional>

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

namespace {

// The faults of a window, with every page of its tabs shown once (pages may fill themselves then).
QStringList FaultsOf(QWidget& window) {
    window.show();
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
        }
    }
    return testsupport::UnnamedControls(window);
}

using DialogNamesTest = FrameWithDocumentsTest;

// Runs each command and looks at every window it brings up: modal dialogs through the frame's seam
// or their own loop, modeless ones as they stay open.
TEST_F(DialogNamesTest, EveryDialogOfTheMenusNamesItsFieldsByTheirLabels) {
    CMainFrame& frame = ShownFrame();
    NewText("one\ntwo\n");
    QStringList faults;
    int seen = 0;
    const auto inspect = [&](QWidget& window, const QString& what) {
        ++seen;
        for (const QString& fault : FaultsOf(window)) faults << what + ": " + fault;
    };
    DialogAnswerer answerer([&](QDialog& dialog) {
        inspect(dialog, dialog.windowTitle());
        return static_cast<int>(QDialog::Rejected);
    });
    const framework::UINT commands[] = {
        res::ID_EDIT_FIND,         res::ID_EDIT_REPLACE,           res::ID_GOTO,
        res::ID_FIND_IN_FILES,     res::ID_TOOLS_COMPARE_FILES,    res::ID_FILE_OPEN,
        res::ID_EDITOR_PROPERTIES, res::ID_CREATE_TOOLBARS,        res::ID_APP_ABOUT,
        res::ID_HELP_FINDER,       res::ID_VIEW_AS_MORE,           res::ID_FILE_SAVE_AS,
        res::ID_FILE_PAGE_SETUP,   res::ID_FILE_NEW_FROM_TEMPLATE, res::ID_FILE_PRINT,
        res::ID_VIEW_FONT};
    for (framework::UINT command : commands) {
        QSet<QWidget*> before;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) before.insert(window);
        const int seenBefore = seen;
        // A dialog that runs its own loop is looked at from inside it.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                inspect(*modal, modal->windowTitle());
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            }
        });
        frame.ExecuteCommand(command);
        Settle();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || before.contains(window) || window == &frame) continue;
            inspect(*window, window->windowTitle());
            window->close();
        }
        EXPECT_GT(seen, seenBefore) << "command " << command << " showed nothing";
        Settle();
    }

    // The dialogs of the hex view and the explorer panes, made as their owners make them.
    // A modeless search dialog ends itself when it is closed.
    auto* hexFind = new CHexFindDialog(frame.GetSearchRouting(), &frame);
    inspect(*hexFind, QStringLiteral("Hex Find"));
    hexFind->close();
    CHexGoto hexGoto(&frame, 0, 100);
    inspect(hexGoto, QStringLiteral("Hex Goto"));
    CTemplateManager templates(QStringLiteral("name"), QByteArrayLiteral("code"), &frame);
    inspect(templates, QStringLiteral("Template Manager"));
    CFileInfoDialog properties(m_dir.path(), &frame);
    inspect(properties, QStringLiteral("File Properties"));
    const CDocumentBackups backups;
    CBackupHistoryDlg history(backups, &frame);
    inspect(history, QStringLiteral("Document Backups"));

    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
