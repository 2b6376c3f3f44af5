/*
 * Runs whole comparisons through document, view and listing window, and checks the listing file
 * that connects them. Compare() opens a document, hands it two files and returns its view; the
 * view gives the path of the listing, whose bytes are the reference for what selecting and copying
 * must put on the clipboard. The later tests follow the listing file itself: its replacement by a
 * second comparison, its permissions, its missing name and its release when the view closes. The
 * comparison library has to be loaded before any test runs.
 */
#include "compareui/ListingFile.h"
#include "compareui/MFCCompare.h"
#include "duoscan/CompareWin.h"
#include "tests/compareui/CompareTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLibrary>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace comparetest {
namespace {

class CompareDocumentTest : public CompareTest {
protected:
    static void SetUpTestSuite() {
        // Static, so the library object lasts beyond this function and one load serves the whole
        // suite. A failed load reports the loader's own message.
        static QLibrary library(QString::fromUtf8(DUOSCAN_LIBRARY_PATH));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    }
    void SetUp() override {
        CompareTest::SetUp();
        OpenMain();
    }

    // Returns null when no document could be made, so callers assert on the result before using
    // the view.
    CCompareView* Compare(const QString& first, const QString& second) {
        CCompareDocument* doc = NewCompareDocument();
        if (!doc) return nullptr;
        doc->CompareFiles(first, second);
        Settle();
        return ViewOf(doc);
    }

    static QByteArray Clipboard() {
        // Takes the raw bytes instead of a QString, so line endings and tabs can be compared
        // exactly with the listing file.
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        return mime ? mime->data(QStringLiteral("text/plain")) : QByteArray();
    }
    // The file a listing path reaches, as the system names it (" (deleted)" once it has no name).
    static QString FileBehind(const QByteArray& path) {
        char target[4096];
        // readlink() adds no terminating zero, which is why the length is passed on below. When
        // the path is not a link or no longer exists, the path itself is returned, and that
        // differs from the name it reached before.
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0) return QFile::decodeName(path);
        QString name = QFile::decodeName(QByteArray(target, static_cast<int>(length)));
        name.remove(QStringLiteral(" (deleted)"));
        return name;
    }
    static QColor PixelAt(QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }
};

TEST_F(CompareDocumentTest, HeaderNamesBothFilesOverTheListingInAMaximisedFrame) {
    const QString left = Write(QStringLiteral("a/same.txt"), "one\ntwo\n");
    const QString right = Write(QStringLiteral("b/same.txt"), "one\nthree\n");
    CCompareView* view = Compare(left, right);
    ASSERT_NE(view, nullptr);
    // Rendering the view makes it paint now, before the header's text and rectangles are read.
    view->grab();
    EXPECT_EQ(view->GetHeaderText(), QStringLiteral("same.txt : same.txt"));
    EXPECT_TRUE(view->GetParentFrame()->isMaximized());

    const QRect first = view->GetFirstNameRect();
    const QRect second = view->GetSecondNameRect();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(first.left(), 2);
    // QRect::right() is the last column inside the rectangle. In a view 100 wide it is 97, leaving
    // columns 98 and 99 free, the same two-pixel margin as on the left.
    EXPECT_EQ(second.right(), view->width() - 3);
    EXPECT_LT(first.right(), second.left());
    // Sampled one pixel in from the outer edge, at mid height, to hit the background of the name
    // and not its text.
    EXPECT_EQ(PixelAt(*view, QPoint(first.left() + 1, first.center().y())), QColor(248, 133, 118));
    EXPECT_EQ(PixelAt(*view, QPoint(second.right() - 1, second.center().y())), QColor(247, 243, 121));

    QWidget* window = view->GetCompareWindow().GetWindow();
    // The listing fills everything below the header and a two-pixel gap. With a header of 20 in a
    // view 300 high, it starts at 22 and is 278 high.
    EXPECT_EQ(window->geometry(), QRect(0, view->GetHeaderHeight() + 2, view->width(),
                                        view->height() - view->GetHeaderHeight() - 2));
    // A screen reader reads the listing under the header's names, and its text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("same.txt : same.txt"));
    ASSERT_NE(accessible->textInterface(), nullptr);
    // Nine characters: four spaces that mark a line common to both files, "one", the line break,
    // and the first character of the next line's marker.
    EXPECT_EQ(accessible->textInterface()->text(0, 9), QStringLiteral("    one\n "));
}

TEST_F(CompareDocumentTest, SelectAllAndCopyCommandsPutEveryByteOnTheClipboard) {
    // Mixes CRLF endings, a tab and a last line without an ending, the parts a conversion to text
    // would be likeliest to alter.
    const QString left = Write(QStringLiteral("left.txt"), "same\r\nleft only\r\n\tend");
    const QString right = Write(QStringLiteral("right.txt"), "same\r\nright only\r\n\tend");
    CCompareView* view = Compare(left, right);
    ASSERT_NE(view, nullptr);
    const QByteArray listing = testsupport::ReadFileData(QFile::decodeName(view->GetListingPath()));
    // Makes sure the reference itself holds both kinds of difference with CRLF intact; otherwise
    // comparing the clipboard with it would prove little. "<!" marks a line of the first file,
    // "!>" one of the second.
    ASSERT_TRUE(listing.contains(" <! left only\r\n"));
    ASSERT_TRUE(listing.contains(" !> right only\r\n"));

    QApplication::clipboard()->clear();
    // Nothing is selected yet, so the command must be disabled and also refuse to run when called
    // directly.
    EXPECT_FALSE(m_main->IsCommandEnabled(res::ID_EDIT_COPY));
    EXPECT_FALSE(m_main->ExecuteCommand(res::ID_EDIT_COPY));
    EXPECT_TRUE(m_main->ExecuteCommand(res::ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(m_main->IsCommandEnabled(res::ID_EDIT_COPY));
    EXPECT_TRUE(m_main->ExecuteCommand(res::ID_EDIT_COPY));
    EXPECT_EQ(Clipboard(), listing);
}

TEST_F(CompareDocumentTest, KeysOfTheAcceleratorTableReachTheView) {
    const QString left = Write(QStringLiteral("left.txt"), "x\ny\n");
    const QString right = Write(QStringLiteral("right.txt"), "x\nz\n");
    CCompareView* view = Compare(left, right);
    ASSERT_NE(view, nullptr);
    // Qt delivers shortcuts only in an active window, so the test waits for activation before
    // sending keys.
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QWidget* window = view->GetCompareWindow().GetWindow();
    window->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A must have selected the text first, since copying needs a selection.
    QTest::keyClick(window, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), testsupport::ReadFileData(QFile::decodeName(view->GetListingPath())));
}

TEST_F(CompareDocumentTest, ContextMenuOffersCopyOnlyOnceSomethingIsSelected) {
    const QString left = Write(QStringLiteral("left.txt"), "x\ny\n");
    const QString right = Write(QStringLiteral("right.txt"), "x\nz\n");
    CCompareView* view = Compare(left, right);
    ASSERT_NE(view, nullptr);
    QStringList shown;
    QString pick = QStringLiteral("Select All");
    // Takes the place of showing the menu, which would wait for a user. It records each entry with
    // + for enabled or - for disabled and returns the one named by pick, or null if none matches.
    // Both locals are captured by reference, so the second click can use a new pick.
    view->GetCompareWindow().SetContextMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            shown << action->text() + (action->isEnabled() ? "+" : "-");
            if (action->text() == pick) chosen = action;
        }
        return chosen;
    });
    QWidget* window = view->GetCompareWindow().GetWindow();
    const auto rightClick = [window] {
        // The event goes to the scroll area's inner viewport, found by the object name Qt gives
        // it, because that is the widget under a real mouse click.
        QWidget* viewport = window->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &event);
    };
    rightClick();
    EXPECT_EQ(shown, QStringList({"Copy-", "Select All+"}));
    // The first click picked Select All, so the window now reports a selection, and the next menu
    // must offer Copy as enabled.
    EXPECT_EQ(platform::SendMessage(window, CMPWM_HASSELECTION), 1);

    shown.clear();
    pick = QStringLiteral("Copy");
    QApplication::clipboard()->clear();
    rightClick();
    EXPECT_EQ(shown, QStringList({"Copy+", "Select All+"}));
    EXPECT_EQ(Clipboard(), testsupport::ReadFileData(QFile::decodeName(view->GetListingPath())));
}

TEST_F(CompareDocumentTest, ASecondCompareReplacesTheListingAndItsFile) {
    CCompareDocument* doc = NewCompareDocument();
    ASSERT_NE(doc, nullptr);
    doc->CompareFiles(Write(QStringLiteral("a.txt"), "1\n"), Write(QStringLiteral("b.txt"), "2\n"));
    CCompareView* view = ViewOf(doc);
    const QByteArray firstListing = view->GetListingPath();
    // Resolved while the first listing is still in use; after the second comparison its path no
    // longer leads to this file.
    const QString firstFile = FileBehind(firstListing);
    ASSERT_FALSE(firstFile.isEmpty());

    doc->CompareFiles(Write(QStringLiteral("c.txt"), "3\n4\n"), Write(QStringLiteral("d.txt"), "3\n5\n"));
    const QByteArray secondListing = view->GetListingPath();
    EXPECT_NE(FileBehind(secondListing), firstFile);
    // Holds in both possible outcomes: the old path leads nowhere and comes back unchanged, or it
    // now reaches a different file.
    EXPECT_NE(FileBehind(firstListing), firstFile);  // let go of
    view->grab();
    EXPECT_EQ(view->GetHeaderText(), QStringLiteral("c.txt : d.txt"));

    view->GetCompareWindow().SelectAll();
    view->GetCompareWindow().Copy();
    EXPECT_EQ(Clipboard(), testsupport::ReadFileData(QFile::decodeName(secondListing)));
    // Line "3" is in both new files, so the copy starts with it behind four spaces. Text left from
    // the first pair would start otherwise.
    EXPECT_TRUE(Clipboard().startsWith("    3\n"));
}

// The listing holds the text of both files: made private, and without a name in the temporary
// folder from the start, so a crash leaves nothing there.
TEST_F(CompareDocumentTest, TheListingIsPrivateHasNoNameAndGoesWithItsView) {
    CCompareView* view =
        Compare(Write(QStringLiteral("a.txt"), "1\n"), Write(QStringLiteral("b.txt"), "2\n"));
    ASSERT_NE(view, nullptr);
    const QByteArray listing = view->GetListingPath();
    const QString file = FileBehind(listing);
    EXPECT_TRUE(file.startsWith(TempFolder() + QStringLiteral("/wdf"))) << file.toStdString();
    // Checked while the view still uses the listing, so an empty folder means the file has no name
    // even during use.
    EXPECT_TRUE(TempFiles().isEmpty());
    struct stat status {};
    // stat() follows the path to the open file, so it works without a name in the folder. The mask
    // 0777 drops the file type bits and leaves the permissions, which must give access to the
    // owner alone.
    ASSERT_EQ(::stat(listing.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_GT(status.st_size, 0);
    view->GetCompareWindow().SelectAll();
    EXPECT_TRUE(view->GetCompareWindow().HasSelection());

    ASSERT_TRUE(view->GetParentFrame()->close());
    Settle();
    // Closing the frame must release the listing, so its path may no longer reach the same file.
    EXPECT_NE(FileBehind(listing), file);
    EXPECT_TRUE(m_main->GetChildFrames().isEmpty());
}

// A link put where the listing was named, in a temporary folder others may write, redirects
// neither the comparison's write nor the window's read.
TEST_F(CompareDocumentTest, ALinkInPlaceOfTheListingsNameRedirectsNothing) {
    QString error;
    std::unique_ptr<compareui::CListingFile> listing = compareui::CListingFile::Create(error);
    ASSERT_TRUE(listing) << error.toStdString();
    const QString name = FileBehind(listing->Path());
    const QString victim = Write(QStringLiteral("victim.txt"), "keep me\n");
    // Clears the name in case something holds it, as creating the link fails on an existing name.
    // The result is ignored because normally there is nothing to remove.
    QFile::remove(name);
    ASSERT_TRUE(QFile::link(victim, name));

    QWidget parent;
    CMFCCompare window;
    ASSERT_TRUE(window.Create(&parent));
    // The window gets the listing's path, not the name the link now occupies. Had that name been
    // used, the comparison would have overwritten victim.txt or the window would have read "keep
    // me".
    ASSERT_TRUE(window.Compare(QFile::encodeName(Write(QStringLiteral("a.txt"), "same\n")),
                               QFile::encodeName(Write(QStringLiteral("b.txt"), "same\n")), listing->Path()));
    EXPECT_EQ(testsupport::ReadFileData(victim), "keep me\n");
    window.SelectAll();
    window.Copy();
    EXPECT_EQ(Clipboard(), "    same\n");
    window.DestroyWindow();
    // Removes the link itself, not the file it points to.
    QFile::remove(name);
}

TEST_F(CompareDocumentTest, AnUnusableTemporaryFolderIsReportedAndNothingIsCompared) {
    // This folder is never created, so no file can be made in it. The inputs are unaffected, since
    // they are written under m_dir.
    qputenv("TMPDIR", m_dir.filePath(QStringLiteral("no-such-folder")).toLocal8Bit());
    CCompareView* view =
        Compare(Write(QStringLiteral("a.txt"), "1\n"), Write(QStringLiteral("b.txt"), "2\n"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Compare");
    // rfind() with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind("Cannot create a temporary file in ", 0), 0u)
        << m_boxes.Boxes()[0].text;
    // The view survives the failure with no listing path, and its window still answers messages,
    // reporting no selection.
    EXPECT_TRUE(view->GetListingPath().isEmpty());
    EXPECT_EQ(platform::SendMessage(view->GetCompareWindow().GetWindow(), CMPWM_HASSELECTION), 0);
}

}  // namespace
}  // namespace comparetest
