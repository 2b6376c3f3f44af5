// The Project Explorer and its workspace file: files joining the workspace, the root folder's
// label, the folder commands, and .qpf files written, read back and refused.
#include "PaneTestSupport.h"
#include "panes/ProjectExplorerHost.h"
#include "panes/SolutionBarProjTree.h"
#include "panes/WorkspaceFile.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

using namespace panestest;

namespace {

// Plays the application around the tree and notes what the tree asks of it. Opening a file also
// enters it in openDocuments, so the next ActivateOpenDocument for the same path answers true and
// the tree has no reason to open it again.
class RecordingHost : public CProjectExplorerHost {
public:
    bool ActivateOpenDocument(const QString& path) override {
        activated << path;
        return openDocuments.contains(path);
    }
    void OpenFileAuto(const QString& path) override {
        opened << path;
        openDocuments << path;
    }
    // An empty savePath, as at the start, stands for a file dialog that was cancelled.
    QString PromptWorkspacePath() override {
        ++prompts;
        return savePath;
    }

    QStringList activated, opened, openDocuments;
    QString savePath;
    int prompts = 0;
};

// Gives each test a shown tree with its own temporary folder, a recording host and prepared
// answers for message boxes. The tree is shown at a fixed size because several tests click at
// positions taken from its item rectangles.
class ProjectExplorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_tree = std::make_unique<CSolutionBarProjTree>();
        m_tree->CreatePane(nullptr);
        m_tree->SetHost(&m_host);
        m_tree->resize(300, 500);
        m_tree->show();
    }
    // Members are destroyed in reverse order, so m_boxes would go before m_tree. Ending the tree
    // here keeps host and answerer alive while it is destroyed.
    void TearDown() override { m_tree.reset(); }

    QStringList Messages() const { return m_boxes.TextList(); }
    // The mask keeps the set of buttons and drops the other bits, such as the default button. At
    // least one box must have been shown.
    unsigned LastButtons() const { return m_boxes.Boxes().back().type & platform::MB_BUTTONMASK; }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(testsupport::WriteFileData(Path(name), bytes));
        return Path(name);
    }
    static QByteArray Read(const QString& path) { return testsupport::ReadFileData(path); }
    QTreeWidgetItem* Root() const { return m_tree->GetRootItem(); }
    QString RootLabel() const { return Root() ? Root()->text(0) : QString(); }
    // An item without data gives an empty record, so a test fails on a wrong value rather than on
    // a null pointer. The record is static because a reference to it is returned.
    static const TreeItemData& Data(QTreeWidgetItem* item) {
        static const TreeItemData none;
        const TreeItemData* data = CBaseTreeCtrl::GetItemData(item);
        return data ? *data : none;
    }

    QTemporaryDir m_dir;
    RecordingHost m_host;
    std::unique_ptr<CSolutionBarProjTree> m_tree;
    // Boxes not answered otherwise get No.
    testsupport::MessageBoxAnswerer m_boxes{platform::IDNO};
};

// Passing no parent to AddFile leaves the choice to the selection: a selected folder takes the
// file, a selected file passes it on to its own folder, and without a selection the root folder
// takes it. The selection itself stays on the folder, ready for the next file.
TEST_F(ProjectExplorerTest, AFileGoesIntoTheSelectedFolderOrTheFolderOfTheSelectedFile) {
    m_tree->NewWorkspace({});
    QTreeWidgetItem* src = m_tree->AddFolder(Root(), "src");
    m_tree->SelectItem(src);
    QTreeWidgetItem* a = m_tree->AddFile(Path("a.c"), nullptr, ITEMTYPE_TEXT, ENCODING_UTF8);
    EXPECT_EQ(a->parent(), src);
    EXPECT_EQ(a->text(0), "a.c");
    EXPECT_EQ(Data(a).szPath, Path("a.c"));
    EXPECT_EQ(Data(a).nEncoding, ENCODING_UTF8);
    EXPECT_EQ(Data(a).bFolder, 0);
    EXPECT_EQ(m_tree->GetSelectedItem(), src);
    EXPECT_TRUE(src->isExpanded());

    m_tree->SelectItem(a);
    QTreeWidgetItem* b = m_tree->AddFile(Path("b.bin"), nullptr, ITEMTYPE_BINARY, ENCODING_AUTO);
    EXPECT_EQ(b->parent(), src);
    EXPECT_EQ(Data(b).nType, ITEMTYPE_BINARY);

    m_tree->clearSelection();
    QTreeWidgetItem* c = m_tree->AddFile(Path("c.txt"), nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    EXPECT_EQ(c->parent(), Root());
}

// The same file, however it is written, is there once; the folder that would have taken it ends
// selected and expanded.
TEST_F(ProjectExplorerTest, AFileAlreadyInTheWorkspaceIsNotAddedAgain) {
    Write("a.c", "x");
    ASSERT_TRUE(QFile::link(Path("a.c"), Path("link.c")));
    m_tree->NewWorkspace({});
    QTreeWidgetItem* a = m_tree->AddFile(Path("a.c"), nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    QTreeWidgetItem* other = m_tree->AddFolder(Root(), "other");
    // Closed and marked as saved beforehand, so that the checks below can tell what the refused
    // files changed: the folder opens, but the workspace does not count as modified.
    other->setExpanded(false);
    m_tree->SelectItem(other);
    m_tree->SetModified(false);
    // Four spellings of one file: the path itself, a symbolic link to it, one with a "." and one
    // with a "..". The folder "other" exists only in the tree and not on disk, so the last one
    // cannot be resolved by asking the file system alone; the ".." has to be taken out of the
    // text.
    const QString written[] = {Path("a.c"), Path("link.c"), m_dir.path() + "/./a.c",
                               m_dir.path() + "/other/../a.c"};
    for (const QString& path : written) {
        EXPECT_EQ(m_tree->AddFile(path, nullptr, ITEMTYPE_TEXT, ENCODING_AUTO), a) << path.toStdString();
    }
    EXPECT_EQ(other->childCount(), 0);
    EXPECT_FALSE(m_tree->IsModified());
    EXPECT_EQ(m_tree->GetSelectedItem(), other);
    EXPECT_TRUE(other->isExpanded());
    // File names differ by case on this system.
    EXPECT_NE(m_tree->AddFile(Path("A.c"), nullptr, ITEMTYPE_TEXT, ENCODING_AUTO), a);
}

TEST_F(ProjectExplorerTest, AFileWithoutAnOpenWorkspaceStartsAnUnnamedOne) {
    ASSERT_FALSE(m_tree->IsWorkspaceOpen());
    // Nobody called NewWorkspace, so AddFile has to make the root folder itself. The new workspace
    // counts as changed and has no path yet.
    QTreeWidgetItem* a = m_tree->AddFile(Path("a.c"), nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    EXPECT_TRUE(m_tree->IsWorkspaceOpen());
    EXPECT_EQ(a->parent(), Root());
    EXPECT_EQ(RootLabel(), "Project*");
    EXPECT_TRUE(m_tree->GetWorkspacePath().isEmpty());
}

TEST_F(ProjectExplorerTest, TheRootLabelNamesTheFileAndMarksUnsavedChanges) {
    m_tree->NewWorkspace({});
    EXPECT_EQ(RootLabel(), "Project");
    m_tree->AddFile(Path("a.c"), nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    EXPECT_EQ(RootLabel(), "Project*");
    m_host.savePath = Path("demo.qpf");
    // An empty path means the workspace's own file. There is none yet, so the host is asked once
    // and its answer is kept; the second save below finds it and leaves the count at 1.
    ASSERT_TRUE(m_tree->SaveWorkspace({}));
    EXPECT_EQ(m_host.prompts, 1);
    EXPECT_EQ(RootLabel(), "Project [demo]");
    m_tree->AddFile(Path("b.c"), nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    EXPECT_EQ(RootLabel(), "Project [demo]*");
    ASSERT_TRUE(m_tree->SaveWorkspace({}));
    EXPECT_EQ(m_host.prompts, 1);
    EXPECT_EQ(RootLabel(), "Project [demo]");
    // The label in the item's data has to follow the one on screen.
    EXPECT_EQ(Data(Root()).szLabel, "Project [demo]");
    m_tree->NewWorkspace({});
    EXPECT_EQ(RootLabel(), "Project");
    EXPECT_EQ(Root()->childCount(), 0);
}

// The file as the program writes it: attributes in the order label, pathname, encoding, type,
// folder; the root folder without its "*".
TEST_F(ProjectExplorerTest, SaveWritesTheNodesWithTheirAttributesInOrder) {
    m_tree->NewWorkspace({});
    // The ampersand and the quotes have to be escaped in the attribute, or the file could not be
    // read back.
    QTreeWidgetItem* src = m_tree->AddFolder(Root(), "src & \"docs\"");
    m_tree->AddFile("/w/a.c", src, ITEMTYPE_TEXT, ENCODING_UTF16LE);
    m_tree->AddFile("/w/b.bin", Root(), ITEMTYPE_BINARY, ENCODING_AUTO);
    const QString path = Path("demo.qpf");
    // Before this call the workspace has no name and its root shows "Project*". The file still has
    // to say "Project [demo]", so the label is made from the new path before the nodes are
    // written.
    ASSERT_TRUE(m_tree->SaveWorkspace(path));
    EXPECT_EQ(
        Read(path),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ROOT>"
        "<NODE label=\"Project [demo]\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
        "<NODE label=\"src &amp; &quot;docs&quot;\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
        "<NODE label=\"a.c\" pathname=\"/w/a.c\" encoding=\"1\" type=\"0\" folder=\"0\"/>"
        "</NODE>"
        "<NODE label=\"b.bin\" pathname=\"/w/b.bin\" encoding=\"4\" type=\"1\" folder=\"0\"/>"
        "</NODE>"
        "</ROOT>\n");
    EXPECT_FALSE(m_tree->IsModified());
}

TEST_F(ProjectExplorerTest, AWorkspaceReadsBackAsItWasSaved) {
    m_tree->NewWorkspace({});
    QTreeWidgetItem* src = m_tree->AddFolder(Root(), "src");
    QTreeWidgetItem* deep = m_tree->AddFolder(src, "deep");
    m_tree->AddFile("/w/a.c", deep, ITEMTYPE_TEXT, ENCODING_UTF8);
    m_tree->AddFile("/w/z.c", src, ITEMTYPE_TEXT, ENCODING_ANSI);
    m_tree->AddFile("/w/b.bin", Root(), ITEMTYPE_BINARY, ENCODING_AUTO);
    // A folder that holds nothing but another folder. It shows that only files make their folders
    // open again after reading.
    m_tree->AddFolder(m_tree->AddFolder(src, "quiet"), "inner");
    ASSERT_TRUE(m_tree->SaveWorkspace(Path("demo.qpf")));
    // Just saved, so closing asks nothing. The tree is empty afterwards, and what is checked below
    // can only come from the file.
    ASSERT_TRUE(m_tree->CloseWorkspace());
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);

    ASSERT_TRUE(m_tree->OpenWorkspace(Path("demo.qpf")));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(RootLabel(), "Project [demo]");
    EXPECT_FALSE(m_tree->IsModified());
    EXPECT_EQ(ChildLabels(Root()), (QStringList{"src", "b.bin"}));
    QTreeWidgetItem* readSrc = ChildLabelled(Root(), "src");
    EXPECT_EQ(ChildLabels(readSrc), (QStringList{"deep", "z.c", "quiet"}));
    QTreeWidgetItem* a = m_tree->FindFileItem("/w/a.c");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent()->text(0), "deep");
    // The folders that took files are open, the others closed.
    for (QTreeWidgetItem* folder : {Root(), readSrc, a->parent()}) EXPECT_TRUE(folder->isExpanded());
    EXPECT_FALSE(ChildLabelled(readSrc, "quiet")->isExpanded());
    EXPECT_EQ(Data(a).nEncoding, ENCODING_UTF8);
    EXPECT_EQ(Data(m_tree->FindFileItem("/w/z.c")).nEncoding, ENCODING_ANSI);
    EXPECT_EQ(Data(m_tree->FindFileItem("/w/b.bin")).nType, ITEMTYPE_BINARY);
}

// A node without an attribute takes it from the node before it in the same folder; the first
// node of a folder starts from encoding 4, type 2, folder 1. Text, white space and comments
// between nodes count for nothing.
TEST_F(ProjectExplorerTest, MissingAttributesComeFromThePreviousSibling) {
    const QString path = Write("hand.qpf", R"(<?xml version="1.0"?>
<!-- edited by hand -->
<ROOT>
  <NODE label="Project [hand]" pathname="" encoding="4" type="0" folder="1">
    <!-- sources -->
    <NODE label="src" folder="1">
      <NODE pathname="/w/first" folder="0"/>
      <NODE pathname="/w/a.c" encoding="0" type="0" folder="0"/>
      text between nodes
      <NODE pathname="/w/b.c"/>
    </NODE>
    <NODE pathname="/w/c.bin" encoding="1" type="1" folder="0"/>
  </NODE>
</ROOT>
)");
    ASSERT_TRUE(m_tree->OpenWorkspace(path));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(ChildLabels(Root()), (QStringList{"src", "c.bin"}));
    QTreeWidgetItem* src = ChildLabelled(Root(), "src");
    EXPECT_EQ(ChildLabels(src), (QStringList{"first", "a.c", "b.c"}));
    // The first node in "src" has no sibling before it and names neither encoding nor type, so it
    // gets the starting values 4 and 2 and not those of the folder it is in.
    const TreeItemData& first = Data(m_tree->FindFileItem("/w/first"));
    EXPECT_EQ(first.nEncoding, ENCODING_AUTO);
    EXPECT_EQ(first.nType, ITEMTYPE_NONE);
    // b.c names only its path. It takes encoding 0, type 0 and folder 0 from a.c, and the text
    // between the two does not break that chain.
    const TreeItemData& b = Data(m_tree->FindFileItem("/w/b.c"));
    EXPECT_EQ(b.nEncoding, 0);
    EXPECT_EQ(b.nType, 0);
    EXPECT_EQ(b.bFolder, 0);
}

// The root is the first folder node, whatever comes before it: files at the top level go into it,
// the ones before it first, and each can be removed; a file without any folder gets a root made.
TEST_F(ProjectExplorerTest, TopLevelFilesGoIntoTheFirstFolderNode) {
    const QString path = Write("edge.qpf", R"(<ROOT>
  <NODE pathname="/w/before.c" encoding="4" type="0" folder="0"/>
  <NODE label="Project [edge]" folder="1">
    <NODE pathname="/w/inside.c" folder="0"/>
  </NODE>
  <NODE pathname="/w/after.c" folder="0"/>
</ROOT>
)");
    ASSERT_TRUE(m_tree->OpenWorkspace(path));
    EXPECT_EQ(m_tree->topLevelItemCount(), 1);
    EXPECT_EQ(RootLabel(), "Project [edge]");
    EXPECT_TRUE(m_tree->IsFolderItem(Root()));
    EXPECT_EQ(ChildLabels(Root()), (QStringList{"before.c", "inside.c", "after.c"}));
    // Moving the outer files into the root happens while reading and does not count as a change by
    // the user.
    EXPECT_FALSE(m_tree->IsModified());
    // before.c stood ahead of the root in the file. Were it taken for the root itself, it could
    // not be removed.
    m_tree->SelectItem(m_tree->FindFileItem("/w/before.c"));
    EXPECT_TRUE(m_tree->OnCmdMsg(res::ID_PROJECT_REMOVE, nullptr));
    EXPECT_EQ(m_tree->FindFileItem("/w/before.c"), nullptr);
    EXPECT_EQ(ChildLabels(Root()), (QStringList{"inside.c", "after.c"}));

    const QString lone = Write("lone.qpf", R"(<ROOT><NODE pathname="/w/lone.c" folder="0"/></ROOT>)");
    // The removal above marked the workspace as changed. Clearing the mark keeps a question about
    // saving out of the next step.
    m_tree->SetModified(false);
    ASSERT_TRUE(m_tree->OpenWorkspace(lone));
    EXPECT_EQ(m_tree->topLevelItemCount(), 1);
    // The file has no folder node to take a label from, so the root that is made gets its label
    // from the file name.
    EXPECT_EQ(RootLabel(), "Project [lone]");
    EXPECT_EQ(ChildLabels(Root()), (QStringList{"lone.c"}));
}

// Files that are no workspace, or a hostile one: reported once, opened empty under their name, and
// never replaced without asking.
TEST_F(ProjectExplorerTest, AnUnreadableWorkspaceIsReportedAndItsFileKept) {
    QByteArray deep = "<ROOT>";
    // 100000 folders inside one another, properly closed, so the XML itself is in order and the
    // depth is the reason to refuse it. A reader that calls itself for each level could run out of
    // stack here.
    for (int i = 0; i < 100000; ++i) deep += "<NODE label=\"f\" folder=\"1\">";
    for (int i = 0; i < 100000; ++i) deep += "</NODE>";
    deep += "</ROOT>";
    // Two declared entities, the second made of ten times the first, so "&b;" would grow to 100
    // characters. The file has to be refused even though this small example would do no harm by
    // its size.
    QByteArray entities = R"(<?xml version="1.0"?><!DOCTYPE ROOT [<!ENTITY a "aaaaaaaaaa">)";
    entities +=
        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><ROOT><NODE label="&b;" folder="1"/></ROOT>)";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty.qpf", ""},
        {"text.qpf", "this is not a workspace"},
        {"other.qpf", "<OTHER><NODE label=\"x\" folder=\"1\"/></OTHER>"},
        {"cut.qpf", "<ROOT><NODE label=\"Project\" folder=\"1\">"},
        {"entities.qpf", entities},
        {"undeclared.qpf", "<ROOT><NODE label=\"&x;\" folder=\"1\"/></ROOT>"},
        {"deep.qpf", deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One tree and one answerer serve all the cases, so the boxes of the case before must go
        // for the count of 1 to hold.
        m_boxes.Clear();
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        // A refused file still counts as opened: the result is true and the workspace keeps the
        // path, but the tree has only its root.
        ASSERT_TRUE(m_tree->OpenWorkspace(path));
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_TRUE(Messages()[0].contains(path));
        // The message must not run two full stops together, as it would if a reason that ends with
        // one were followed by another.
        EXPECT_FALSE(Messages()[0].contains("..")) << Messages()[0].toStdString();
        EXPECT_TRUE(m_tree->IsWorkspaceOpen());
        EXPECT_EQ(m_tree->GetWorkspacePath(), path);
        // Only the root folder, under the file's name.
        ASSERT_EQ(m_tree->topLevelItemCount(), 1);
        EXPECT_EQ(RootLabel(), "Project [" + QFileInfo(path).completeBaseName() + "]");
        EXPECT_EQ(Root()->childCount(), 0);
        EXPECT_FALSE(m_tree->IsModified());

        // Closed untouched, nothing is asked and nothing written.
        ASSERT_TRUE(m_tree->CloseWorkspace());
        // Still the one box from opening the file.
        EXPECT_EQ(Messages().size(), 1);
        EXPECT_EQ(Read(path), c.bytes);
    }
}

TEST_F(ProjectExplorerTest, AnUnreadWorkspaceFileIsReplacedOnlyWhenTheUserSaysSo) {
    const QString path = Write("broken.qpf", "not xml");
    ASSERT_TRUE(m_tree->OpenWorkspace(path));
    // The change makes the workspace worth saving, while the file on disk still holds what could
    // not be read. Saving over it needs a yes.
    m_tree->AddFile("/w/a.c", nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    // The file joins the root folder, which shows the unsaved change.
    ASSERT_EQ(m_tree->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->childCount(), 1);
    EXPECT_EQ(RootLabel(), "Project [broken]*");
    m_boxes.Clear();
    m_boxes.Queue(platform::IDNO);
    // A no ends the save as a failure: the file keeps its bytes and the workspace stays marked as
    // changed, so the change can still be saved later.
    EXPECT_FALSE(m_tree->SaveWorkspace({}));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastButtons(), platform::MB_YESNO);
    EXPECT_EQ(Read(path), "not xml");
    EXPECT_TRUE(m_tree->IsModified());
    m_boxes.Queue(platform::IDYES);
    // After a yes the file is the workspace's own again, so the save that follows goes through
    // without a question.
    EXPECT_TRUE(m_tree->SaveWorkspace({}));
    EXPECT_TRUE(Read(path).contains("pathname=\"/w/a.c\""));
    m_boxes.Clear();
    EXPECT_TRUE(m_tree->SaveWorkspace({}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ProjectExplorerTest, AFileBeyondTheSizeLimitIsRefusedUnread) {
    const QString path = Path("huge.qpf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing any content. One byte over the limit is the smallest size
    // that has to be refused.
    ASSERT_TRUE(file.resize(workspace::kMaxFileBytes + 1));
    file.close();
    ASSERT_TRUE(m_tree->OpenWorkspace(path));
    ASSERT_EQ(Messages().size(), 1);
    ASSERT_EQ(m_tree->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->childCount(), 0);
}

// A save that fails is reported with its reason and leaves the workspace unsaved, so closing it
// asks again and does not lose the tree. A place that failed at its first save is not kept: the
// next save asks for one again.
TEST_F(ProjectExplorerTest, AFailedSaveIsReportedAndKeepsTheWorkspaceModified) {
    m_tree->NewWorkspace({});
    m_tree->AddFile("/w/a.c", nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    // Neither of the two folders in this path exists, so the file cannot be created, and the save
    // must not make them.
    const QString path = Path("missing/folder/demo.qpf");
    EXPECT_FALSE(m_tree->SaveWorkspace(path));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].contains(path));
    EXPECT_TRUE(m_tree->IsModified());
    EXPECT_EQ(m_tree->GetWorkspacePath(), QString());
    EXPECT_EQ(RootLabel(), "Project*");
    EXPECT_FALSE(QFile::exists(path));

    m_host.savePath = Path("chosen/demo.qpf");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("chosen"));
    // Called without a path. Had the failed one been kept, the host would not be asked and the
    // count below would be 0.
    EXPECT_TRUE(m_tree->SaveWorkspace({}));
    EXPECT_EQ(m_host.prompts, 1);
    EXPECT_EQ(RootLabel(), "Project [demo]");

    // The workspace's own file that can no longer be written: closing keeps it open.
    ASSERT_TRUE(QDir(Path("chosen")).removeRecursively());
    Write("chosen", "a file where the folder was");
    m_tree->AddFile("/w/b.c", nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    m_boxes.Clear();
    m_boxes.Queue(platform::IDYES);
    EXPECT_FALSE(m_tree->CloseWorkspace());
    // The first box asks whether to save and gets the queued yes; the second reports that the save
    // failed. The workspace then stays open with its path and its files.
    EXPECT_EQ(Messages().size(), 2);
    EXPECT_TRUE(m_tree->IsWorkspaceOpen());
    EXPECT_EQ(m_tree->GetWorkspacePath(), m_host.savePath);
    EXPECT_NE(m_tree->FindFileItem("/w/a.c"), nullptr);
}

TEST_F(ProjectExplorerTest, ClosingAModifiedWorkspaceAsksAndSavesToItsOwnFile) {
    const QString path = Path("demo.qpf");
    m_tree->NewWorkspace({});
    ASSERT_TRUE(m_tree->SaveWorkspace(path));
    m_tree->AddFile("/w/a.c", nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    m_boxes.Queue(platform::IDYES);
    // Starting a new workspace closes the old one first and asks the same question. The old one
    // has a path, so the yes saves there and the host is not asked for a file.
    ASSERT_TRUE(m_tree->NewWorkspace({}));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], "Save workspace before closing?");
    EXPECT_EQ(m_host.prompts, 0);
    EXPECT_TRUE(Read(path).contains("/w/a.c"));
    EXPECT_EQ(RootLabel(), "Project");

    // Unnamed, and the file dialog cancelled: closed without saving.
    m_tree->AddFile("/w/b.c", nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    m_boxes.Queue(platform::IDYES);
    // Unlike a save that fails, a cancelled file dialog does not stop the closing: the result is
    // true and the unsaved file is gone from the tree.
    EXPECT_TRUE(m_tree->CloseWorkspace());
    EXPECT_EQ(m_host.prompts, 1);
    EXPECT_FALSE(m_tree->IsWorkspaceOpen());
}

TEST_F(ProjectExplorerTest, DeleteFolderRefusesTheRootAndAsksForAFolderWithItems) {
    m_tree->NewWorkspace({});
    m_tree->SelectItem(Root());
    // The refusal is a message and not a question, so the root stays whatever the answer is.
    m_tree->DeleteFolder();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], "The project folder cannot be deleted.");
    EXPECT_NE(Root(), nullptr);

    QTreeWidgetItem* src = m_tree->AddFolder(Root(), "src");
    m_tree->AddFile("/w/a.c", src, ITEMTYPE_TEXT, ENCODING_AUTO);
    // Marked as saved here, so that the last check can only be met by what happens to the folder.
    m_tree->SetModified(false);
    m_tree->SelectItem(src);
    m_boxes.Queue(platform::IDCANCEL);
    m_tree->DeleteFolder();
    EXPECT_EQ(Messages().last(), "Delete this folder and all its sub items?");
    EXPECT_EQ(LastButtons(), platform::MB_OKCANCEL);
    // Enter keeps the folder: Cancel is the default.
    EXPECT_TRUE(m_boxes.Boxes().back().type & platform::MB_DEFBUTTON2);
    EXPECT_EQ(Root()->childCount(), 1);
    m_boxes.Queue(platform::IDOK);
    m_tree->DeleteFolder();
    EXPECT_EQ(Root()->childCount(), 0);
    // The file went with its folder, and the search by path must no longer find it, or it would
    // lead to an item that has been deleted.
    EXPECT_EQ(m_tree->FindFileItem("/w/a.c"), nullptr);
    EXPECT_TRUE(m_tree->IsModified());
}

TEST_F(ProjectExplorerTest, RemoveTakesOnlyTheTreeItemAndNeverTheRoot) {
    const QString path = Write("a.c", "keep");
    m_tree->NewWorkspace({});
    QTreeWidgetItem* a = m_tree->AddFile(path, Root(), ITEMTYPE_TEXT, ENCODING_AUTO);
    m_tree->SetModified(false);
    m_tree->SelectItem(a);
    EXPECT_TRUE(m_tree->OnCmdMsg(res::ID_PROJECT_REMOVE, nullptr));
    EXPECT_EQ(Root()->childCount(), 0);
    // The file on disk still has its content; removing concerns the tree alone.
    EXPECT_EQ(Read(path), "keep");
    EXPECT_TRUE(m_tree->IsModified());
    m_tree->SelectItem(Root());
    // The result is left unchecked on purpose: what counts is that the root is still there.
    m_tree->OnCmdMsg(res::ID_PROJECT_REMOVE, nullptr);
    EXPECT_NE(Root(), nullptr);
}

// The file menu comes for the right button, the menu key and Shift+F10; a folder has none.
TEST_F(ProjectExplorerTest, TheMouseAndTheKeyboardBringUpTheFileMenu) {
    m_tree->NewWorkspace({});
    QTreeWidgetItem* src = m_tree->AddFolder(Root(), "src");
    QTreeWidgetItem* a = m_tree->AddFile(Path("a.c"), src, ITEMTYPE_TEXT, ENCODING_AUTO);
    m_tree->expandAll();
    // The empty entry is the separator, as MenuShownBy lists it.
    const QStringList fileMenu{"&Open", "&Remove", "", "&Properties"};
    const auto rightClick = [&] {
        const QPoint at = CentreOf(*m_tree, a);
        SendMouse(m_tree->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        SendMouse(m_tree->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    };
    const auto menuKey = [&] {
        // A keyboard event has no useful position, so the menu must go by the selected item. It is
        // sent to the tree itself, where the mouse events go to the viewport.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), m_tree->mapToGlobal(QPoint()));
        QApplication::sendEvent(m_tree.get(), &event);
    };
    const auto shiftF10 = [&] { QTest::keyClick(m_tree.get(), Qt::Key_F10, Qt::ShiftModifier); };
    EXPECT_EQ(MenuShownBy(rightClick), fileMenu);
    // The right click also selects the item under it. The two keyboard checks that follow depend
    // on that, since nothing else has selected the file.
    EXPECT_EQ(m_tree->GetSelectedItem(), a);
    EXPECT_EQ(MenuShownBy(menuKey), fileMenu);
    EXPECT_EQ(MenuShownBy(shiftF10), fileMenu);
    m_tree->SelectItem(src);
    EXPECT_TRUE(MenuShownBy(menuKey).isEmpty());
    EXPECT_TRUE(MenuShownBy(shiftF10).isEmpty());
}

// With nothing selected (as after the start), a new folder goes into the root folder, not beside it
// where it could never be deleted.
TEST_F(ProjectExplorerTest, ANewFolderWithNothingSelectedGoesIntoTheRootFolder) {
    m_tree->NewWorkspace({});
    m_tree->clearSelection();
    ASSERT_EQ(m_tree->GetSelectedItem(), nullptr);
    // No parent and no label: the selection would name the parent, and here there is none.
    QTreeWidgetItem* folder = m_tree->AddFolder(nullptr);
    EXPECT_EQ(m_tree->topLevelItemCount(), 1);
    EXPECT_EQ(folder->parent(), Root());
}

TEST_F(ProjectExplorerTest, NewFolderStartsItsLabelEditAndRenameMarksTheWorkspace) {
    m_tree->NewWorkspace({});
    m_tree->SelectItem(Root());
    QTreeWidgetItem* folder = m_tree->AddFolder(nullptr);
    EXPECT_EQ(folder->text(0), "New Folder");
    ASSERT_NE(m_tree->GetEditControl(), nullptr);
    QTest::keyClicks(m_tree->GetEditControl(), "lib");
    QTest::keyClick(m_tree->GetEditControl(), Qt::Key_Return);
    // Lets events that are still waiting after the Return key run before the label is read.
    QApplication::processEvents();
    EXPECT_EQ(folder->text(0), "lib");
    // The typed name must reach the item's data as well, since the label on screen is only one of
    // the two places that hold it.
    EXPECT_EQ(Data(folder).szLabel, "lib");
    EXPECT_TRUE(m_tree->IsModified());

    m_tree->SelectItem(Root());
    m_tree->RenameFolder();
    // The root's label follows from the workspace file, so renaming it opens no edit field.
    EXPECT_EQ(m_tree->GetEditControl(), nullptr);
}

// Labels keep their limit; paths are never cut.
TEST_F(ProjectExplorerTest, LongLabelsAreCutAndPathsKeptWhole) {
    m_tree->NewWorkspace({});
    // The name has 152 characters and the path 3 + 300 + 1 + 152 = 456. The label is cut to its
    // limit, the path is not.
    const QString longName = QString(150, u'n') + ".c";
    const QString path = "/w/" + QString(300, u'd') + "/" + longName;
    QTreeWidgetItem* item = m_tree->AddFile(path, Root(), ITEMTYPE_TEXT, ENCODING_AUTO);
    EXPECT_EQ(Data(item).szLabel.size(), TreeItemData::kMaxLabelLength);
    EXPECT_EQ(Data(item).szPath, path);
    ASSERT_TRUE(m_tree->SaveWorkspace(Path("long.qpf")));
    m_tree->CloseWorkspace();
    m_tree->OpenWorkspace(Path("long.qpf"));
    // Found by the full path after reading back, so neither the file format nor the search depends
    // on the shortened label.
    EXPECT_NE(m_tree->FindFileItem(path), nullptr);
}

TEST_F(ProjectExplorerTest, DoubleClickOpensAFileOrBringsItsDocumentForward) {
    m_tree->NewWorkspace({});
    QTreeWidgetItem* a = m_tree->AddFile(Path("a.c"), Root(), ITEMTYPE_TEXT, ENCODING_AUTO);
    m_tree->expandAll();
    // The host does not know the file yet and answers false, so the tree has it opened. On the
    // second double click the host answers true, and the list of opened files stays at one.
    QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, CentreOf(*m_tree, a));
    EXPECT_EQ(m_host.opened, (QStringList{Path("a.c")}));
    QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, CentreOf(*m_tree, a));
    EXPECT_EQ(m_host.opened.size(), 1);
    // A folder has no document, so a double click on it opens nothing.
    QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, CentreOf(*m_tree, Root()));
    EXPECT_EQ(m_host.opened.size(), 1);
}

// The mouse counts on an item's icon and on all of its highlighted row right of it, never on the
// branches left of the icon.
TEST_F(ProjectExplorerTest, TheMouseCountsOnTheRowRightOfTheBranches) {
    m_tree->NewWorkspace({});
    QTreeWidgetItem* a = m_tree->AddFile(Path("a.c"), Root(), ITEMTYPE_TEXT, ENCODING_AUTO);
    m_tree->expandAll();
    const QRect row = m_tree->visualItemRect(a);
    // The item's rectangle begins right of the branches, so 3 pixels left of it is still the same
    // row but no longer the item. The other point lies near the right edge of the viewport, well
    // past the short label.
    const QPoint branches(row.left() - 3, row.center().y());
    const QPoint rowEnd(m_tree->viewport()->width() - 2, row.center().y());
    const auto rightClick = [&](const QPoint& at) {
        return MenuShownBy([&] {
            SendMouse(m_tree->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
            SendMouse(m_tree->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        });
    };
    // The selection starts on another item, so that finding a.c selected further down must come
    // from the right click at the end of the row.
    m_tree->SelectItem(Root());
    EXPECT_TRUE(rightClick(branches).isEmpty());
    QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, branches);
    EXPECT_TRUE(m_host.opened.isEmpty());

    EXPECT_EQ(rightClick(rowEnd), (QStringList{"&Open", "&Remove", "", "&Properties"}));
    EXPECT_EQ(m_tree->GetSelectedItem(), a);
    QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, rowEnd);
    EXPECT_EQ(m_host.opened, (QStringList{Path("a.c")}));
}

// A move changes the workspace, and the moved file is still found where it went.
TEST_F(ProjectExplorerTest, DraggingAFileMarksTheWorkspaceAndKeepsItFindable) {
    m_tree->NewWorkspace({});
    QTreeWidgetItem* src = m_tree->AddFolder(Root(), "src");
    m_tree->AddFile("/w/a.c", Root(), ITEMTYPE_TEXT, ENCODING_AUTO);
    // Adding the folder and the file marked the workspace; cleared here, the "*" checked below has
    // to come from the drag.
    m_tree->SetModified(false);
    m_tree->expandAll();
    DragOnto(*m_tree, m_tree->FindFileItem("/w/a.c"), src);
    // Looked up again by path, because the pointer from before the drag may no longer be the item
    // in the tree.
    QTreeWidgetItem* moved = m_tree->FindFileItem("/w/a.c");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parent(), src);
    EXPECT_EQ(RootLabel(), "Project*");
    // Deleting the target folder takes the moved file along, and the search has to forget it there
    // and not at its old place.
    m_tree->DeleteItemTree(src);
    EXPECT_EQ(m_tree->FindFileItem("/w/a.c"), nullptr);
}

}  // namespace
