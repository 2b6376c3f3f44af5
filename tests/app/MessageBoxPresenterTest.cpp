#include "app/MessageBoxPresenter.h"
#include "common/CaptionWidth.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

// Presses a button of the box once it shows, and remembers on which thread the box lives.
void AnswerNextBox(QMessageBox::StandardButton button, QThread** boxThread, QString* text) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        *boxThread = box->thread();
        *text = box->text();
        box->button(button)->click();
        timer->deleteLater();
    });
    timer->start(10);
}

TEST(MessageBoxPresenterTest, AWorkerThreadsQuestionIsAskedOnTheUserInterfaceThread) {
    InstallMessageBoxPresenter();
    QThread* boxThread = nullptr;
    QString text;
    AnswerNextBox(QMessageBox::No, &boxThread, &text);
    std::atomic<int> answer = 0;
    std::thread worker([&answer] {
        answer =
            platform::MessageBox("Continue?", nullptr, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    });
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer != 0; }, 5000));
    worker.join();
    EXPECT_EQ(answer, platform::IDNO);
    EXPECT_EQ(boxThread, QApplication::instance()->thread());
    EXPECT_EQ(text, "Continue?");

    AnswerNextBox(QMessageBox::Ok, &boxThread, &text);
    EXPECT_EQ(platform::MessageBox("Done", nullptr, platform::MB_OKCANCEL), platform::IDOK);
    platform::SetMessageBoxHandler({});
}

// A box with a short text is still wide enough for its caption, which a window manager would cut.
TEST(MessageBoxPresenterTest, AShortMessageLeavesRoomForTheCaption) {
    InstallMessageBoxPresenter();
    int width = 0;
    int needed = 0;
    QTimer::singleShot(10, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            width = box->width();
            needed = common::CaptionWidth(*box);
            box->button(QMessageBox::Ok)->click();
        }
    });
    platform::MessageBox("Not found.", nullptr, platform::MB_OK);
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
    platform::SetMessageBoxHandler({});
}

// A question before a loss can make its second button the one that Enter presses.
TEST(MessageBoxPresenterTest, EnterPressesTheDefaultButton) {
    InstallMessageBoxPresenter();
    for (unsigned type : std::initializer_list<unsigned>{platform::MB_OKCANCEL,
                                                         platform::MB_OKCANCEL | platform::MB_DEFBUTTON2,
                                                         platform::MB_YESNO | platform::MB_DEFBUTTON2}) {
        QTimer::singleShot(10, [] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
        });
        const int expected = type == platform::MB_OKCANCEL                            ? platform::IDOK
                             : (type & platform::MB_BUTTONMASK) == platform::MB_YESNO ? platform::IDNO
                                                                                      : platform::IDCANCEL;
        EXPECT_EQ(platform::MessageBox("Delete?", nullptr, type | platform::MB_ICONQUESTION), expected)
            << type;
    }
    platform::SetMessageBoxHandler({});
}

// A Yes/No question has no way out but its answers: Escape and the close box are not taken for a No
// (for "Save workspace before closing?" a No drops the unsaved workspace). Where the box has a
// Cancel, Escape is that Cancel.
TEST(MessageBoxPresenterTest, EscapeAndTheCloseBoxDoNotAnswerAYesNoQuestion) {
    InstallMessageBoxPresenter();
    bool stillShown = false;
    QTimer::singleShot(10, [&stillShown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        QApplication::processEvents();
        stillShown = box->isVisible();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(platform::MessageBox("Save?", nullptr, platform::MB_YESNO | platform::MB_ICONQUESTION),
              platform::IDYES);
    EXPECT_TRUE(stillShown);

    QTimer::singleShot(10, [] {
        if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(platform::MessageBox("Save?", nullptr, platform::MB_YESNOCANCEL), platform::IDCANCEL);
    platform::SetMessageBoxHandler({});
}

// A box asked from a modeless dialog (Hex Find's "Not found.") hands the keyboard back to that
// dialog, so that Enter searches again and Escape closes it.
TEST(MessageBoxPresenterTest, TheWindowTheUserWasInIsActiveAgainAfterTheBox) {
    InstallMessageBoxPresenter();
    QWidget owner;
    owner.show();
    QDialog dialog(&owner);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTimer::singleShot(10, [] {
        if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(platform::MessageBox("Not found.", nullptr, platform::MB_OK), platform::IDOK);
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }, 2000));
    platform::SetMessageBoxHandler({});
}

// A box asked from a modal dialog (Compare Files' "File does not exist") belongs to that dialog, so the
// window manager keeps the dialog in sight under the box instead of raising the main window over it.
TEST(MessageBoxPresenterTest, ABoxFromAModalDialogBelongsToThatDialog) {
    InstallMessageBoxPresenter();
    QDialog dialog;
    QWidget* boxParent = nullptr;
    QTimer::singleShot(10, [&] {
        QTimer::singleShot(10, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || box == &dialog) return;
            boxParent = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Return);
        });
        platform::MessageBox("File does not exist.", nullptr, platform::MB_OK);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(boxParent, &dialog);
    platform::SetMessageBoxHandler({});
}

}  // namespace
