/*
 * Tests the XML document class by loading from text or file, querying, changing the tree and
 * saving. Queries run over one fixed document whose elements carry ids, so that a result can be
 * compared as a list of ids. The file tests work in a temporary folder and compare bytes on the
 * disk, above all to show that a refused load or a failed save leaves the old file alone. Some
 * need root, a second thread or a size limit to bring about faults of the file system. The last
 * tests cover the limits on depth, nodes, bytes and attributes.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/xml/XmlDocument.h"
#include "common/xml/XmlNodeFunctions.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/ScopedJournalFolder.h"
#include "tests/support/ScopedUnprivileged.h"

using ::testing::ElementsAreArray;

namespace {

using testsupport::ReadFileData;

// ASSERT_TRUE leaves only this helper when it fails: the test is marked as failed but goes on.
void WriteAll(const QString& path, const QByteArray& data) {
    ASSERT_TRUE(testsupport::WriteFileData(path, data));
}

// NextNode moves the list forward until it returns null, so a list can be read through here once.
std::vector<std::string> Ids(CXmlNodeList& list) {
    std::vector<std::string> ids;
    while (XmlNodePtr node = list.NextNode())
        ids.push_back(GetNodeText(GetNodeAttribute(node, "id")).toStdString());
    return ids;
}

// a2 nests inside a1, so "any depth" results must interleave in document order.
const char* const kQueryDocument = R"(<ROOT id="r">
  <A id="a1"><B id="b1"/><A id="a2"><B id="b2"><C id="c1"/></B></A></A>
  <B id="b3"/>
  <!-- note --><?pi data?>
  <A id="a3"><C id="c2"/></A>
</ROOT>)";

// One query, the element it starts from and the ids it must give, in order.
struct QueryCase {
    const char* context;  // id of the context element, or "" for the document
    const char* path;
    std::vector<std::string> expected;
};

// GoogleTest finds this function by its name and uses it to print a case in messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << '"' << c.path << "\" from " << (*c.context ? c.context : "the document");
}

class XmlQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(XmlQueryTest, SelectsInDocumentOrder) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(kQueryDocument));
    const QueryCase& c = GetParam();
    std::unique_ptr<CXmlNodeList> list;
    if (*c.context == '\0') {
        list = doc.SelectNodes(c.path);
    } else {
        // The start element is found by walking over all elements, because the query language has
        // no test for attributes. The ids in the document are unique, so at most one node matches.
        std::unique_ptr<CXmlNodeList> all = doc.SelectNodes("//*");
        ASSERT_TRUE(all);
        XmlNodePtr found;
        while (XmlNodePtr node = all->NextNode())
            if (GetNodeText(GetNodeAttribute(node, "id")) == c.context) found = node;
        ASSERT_TRUE(found);
        list = SelectChildNodes(found, c.path);
    }
    // A supported path that matches nothing gives an empty list, not null. Null is kept for
    // expressions that are not supported and for a document that is not loaded.
    ASSERT_TRUE(list) << c.path;
    EXPECT_THAT(Ids(*list), ElementsAreArray(c.expected)) << c.path;
}

// "//A//C" gives c1 once, though it lies under both a1 and a2. From a1, ".//B" stays below a1,
// while "//B" searches the whole document and so finds b3 too. "A" from the document gives
// nothing, since only ROOT is its child.
INSTANTIATE_TEST_SUITE_P(
    Paths, XmlQueryTest,
    ::testing::Values(QueryCase{"", "ROOT", {"r"}}, QueryCase{"", "/ROOT", {"r"}},
                      QueryCase{"", "ROOT/A", {"a1", "a3"}}, QueryCase{"", "//A", {"a1", "a2", "a3"}},
                      QueryCase{"", "//B", {"b1", "b2", "b3"}}, QueryCase{"", "//A/B", {"b1", "b2"}},
                      QueryCase{"", "//A//C", {"c1", "c2"}}, QueryCase{"", "ROOT//C", {"c1", "c2"}},
                      QueryCase{"", "ROOT/*", {"a1", "b3", "a3"}}, QueryCase{"", "/ROOT/A/A/B/C", {"c1"}},
                      QueryCase{"", "A", {}}, QueryCase{"", "//X", {}}, QueryCase{"a1", "B", {"b1"}},
                      QueryCase{"a1", "A/B", {"b2"}}, QueryCase{"a1", ".//B", {"b1", "b2"}},
                      QueryCase{"a1", "//B", {"b1", "b2", "b3"}}, QueryCase{"a1", "/ROOT/B", {"b3"}},
                      QueryCase{"a1", ".", {"a1"}}),
    // "from_a1_dot__B" for ".//B" from a1: "/" becomes "_", "." "dot", "*" "any".
    [](const ::testing::TestParamInfo<QueryCase>& info) {
        // Test names may hold only letters, digits and underscores and must differ within a suite,
        // so a new path with another sign needs its own replacement here.
        std::string name =
            std::string("from_") + (*info.param.context ? info.param.context : "document") + "_";
        for (const char* c = info.param.path; *c; ++c)
            name += *c == '/' ? "_" : *c == '.' ? "dot" : *c == '*' ? "any" : std::string(1, *c);
        return name;
    });

TEST(XmlQuery, UnsupportedExpressionsSelectNothing) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(kQueryDocument));
    // Empty steps, attributes, predicates, functions and ".." are refused as a whole: no part of
    // the path is evaluated.
    for (const char* path : {"", "ROOT/", "ROOT///A", "//", "@id", "A[1]", "text()", "ROOT/.."}) {
        EXPECT_FALSE(doc.SelectNodes(path)) << path;
        EXPECT_FALSE(doc.SelectSingleNode(path)) << path;
    }
}

TEST(XmlQuery, SelectSingleNodeTakesTheFirstInDocumentOrder) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(kQueryDocument));
    EXPECT_EQ(GetNodeText(GetNodeAttribute(doc.SelectSingleNode("//B"), "id")), "b1");
    EXPECT_EQ(GetNodeText(GetNodeAttribute(doc.SelectSingleNode("//C"), "id")), "c1");
}

TEST(XmlQuery, NothingIsSelectedWithoutADocument) {
    // Neither Load nor LoadXml has run, so there is no tree to search, to make nodes for or to
    // save.
    CXmlDocument doc;
    EXPECT_FALSE(doc.SelectSingleNode("//A"));
    EXPECT_FALSE(doc.SelectNodes("//A"));
    EXPECT_FALSE(doc.CreateNode(NODE_ELEMENT, "A"));
    EXPECT_FALSE(doc.CreateAttribute("a"));
    EXPECT_FALSE(doc.Save("/tmp/never-written.xml"));
}

class XmlFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(XmlFileTest, SaveKeepsAttributeOrderWhiteSpaceAndDeclaresUtf8) {
    const QString path = Path("in.xml");
    // The file declares ISO-8859-1 and holds é as the single byte E9. In memory it is a plain
    // Unicode character, and the save must write it as C3 A9 and change the declaration to match.
    WriteAll(path,
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
             "<!-- head -->\n"
             "<R z=\"1\" a=\"2\" m=\"&lt;&amp;&quot;\">\n"
             "  <E>caf\xe9 &amp; more</E>\n"
             "  <![CDATA[a<b]]><?pi x?>\n"
             "  <EMPTY/>\n"
             "</R>\n");
    CXmlDocument doc;
    ASSERT_TRUE(doc.Load(path)) << doc.GetLastError().toStdString();
    EXPECT_EQ(GetNodeText(doc.SelectSingleNode("R/E")), QString::fromUtf8("caf\xc3\xa9 & more"));
    // Save without a path writes back to the file that was loaded.
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadFileData(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- head -->\n"
              "<R z=\"1\" a=\"2\" m=\"&lt;&amp;&quot;\">\n"
              "  <E>caf\xc3\xa9 &amp; more</E>\n"
              "  <![CDATA[a<b]]><?pi x?>\n"
              "  <EMPTY/>\n"
              "</R>\n");
}

TEST_F(XmlFileTest, RefusedInputLoadsNothing) {
    // If the external entity were followed, this text would end up in the loaded document.
    const QString secret = Path("secret.txt");
    WriteAll(secret, "TOP-SECRET");
    // Each entity holds ten of the one before, so lol9 stands for 10^9 copies of "lol", about 3
    // GB, from a text of less than a kilobyte.
    QString laughs = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += QString("<!ENTITY lol%1 \"%2\">").arg(i).arg(QString("&lol%1;").arg(i - 1).repeated(10));
    laughs += "]><lolz>&lol9;</lolz>";
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty", ""},
        {"truncated", "<PROPERTIES><MENU>C"},
        {"mismatched", "<A><B></A></B>"},
        {"two roots", "<A/><B/>"},
        {"undeclared entity", "<A>&nope;</A>"},
        {"external entity",
         ("<!DOCTYPE A [<!ENTITY e SYSTEM \"file://" + secret + "\">]><A>&e;</A>").toUtf8()},
        {"billion laughs", laughs.toUtf8()},
        {"internal subset only", "<!DOCTYPE A [<!ELEMENT A ANY>]><A/>"},
    };
    // The last case has no entity at all: any document type declaration is refused, not only a
    // harmful one.
    for (const auto& c : cases) {
        const QString path = Path("bad.xml");
        WriteAll(path, c.content);
        CXmlDocument doc;
        EXPECT_FALSE(doc.Load(path)) << c.name;
        EXPECT_FALSE(doc.GetLastError().isEmpty()) << c.name;
        EXPECT_FALSE(doc.SelectSingleNode("//*")) << c.name;
        EXPECT_FALSE(doc.GetDocumentElement()) << c.name;
        // The path is kept although the load failed, so an empty path cannot serve as the sign
        // that nothing is loaded.
        EXPECT_EQ(doc.GetPath(), path) << c.name;
        EXPECT_FALSE(doc.LoadXml(QString::fromUtf8(c.content))) << c.name;
    }
}

TEST_F(XmlFileTest, MissingFilesAndFoldersDoNotLoad) {
    CXmlDocument doc;
    EXPECT_FALSE(doc.Load(Path("missing.xml")));
    EXPECT_FALSE(doc.SelectSingleNode("//*"));
    // A folder can be opened by name like a file but is no document.
    EXPECT_FALSE(doc.Load(m_dir.path()));
}

// A FIFO swapped in for a definition file between a look at the path and the open must not hold the
// load: a watchdog opens the FIFO's other end if a load stops moving for seconds.
TEST_F(XmlFileTest, LoadNeverWaitsOnAFifoSwappedIn) {
    const std::string path = Path("def.xml").toStdString();
    const std::string fileSource = Path("file-source").toStdString();
    const std::string fifoSource = Path("fifo-source").toStdString();
    WriteAll(QString::fromStdString(fileSource), "<A/>");
    ASSERT_EQ(::mkfifo(fifoSource.c_str(), 0600), 0);
    std::atomic<bool> stop{false};
    std::atomic<bool> hung{false};
    std::atomic<int> loads{0};
    // Keeps putting the regular file and the FIFO in turn under the path: a hard link is made
    // under a spare name and renamed over it. The rename is atomic, so the path does not go
    // missing between two swaps, and a load can meet a change at any moment.
    std::thread swapper([&] {
        const std::string spare = path + ".next";
        for (int i = 0; !stop; ++i) {
            ::link((i % 2 ? fileSource : fifoSource).c_str(), spare.c_str());
            ::rename(spare.c_str(), path.c_str());
        }
    });
    // Looks every 100 ms whether the count of loads has moved. After 50 looks without change,
    // about 5 seconds, it reports the hang, which also ends the main loop.
    std::thread watchdog([&] {
        int seen = -1;
        for (int still = 0; !stop; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
            still = loads == seen ? still + 1 : 0;
            seen = loads;
            if (still < 50) continue;
            hung = true;
            // The source name and the path are links to the same FIFO, so opening this one
            // releases a reader stuck on the other. Without a reader the open fails at once.
            const int writer = ::open(fifoSource.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
    });
    constexpr int kLoads = 300;
    // No ASSERT may stand between the start of the threads and their joins: leaving the test early
    // would destroy running threads, which ends the program.
    while (loads < kLoads && !hung) {
        CXmlDocument doc;
        // The result does not matter, as the path may be a file, a FIFO or not there yet. The load
        // only has to return.
        doc.Load(QString::fromStdString(path));
        ++loads;
    }
    stop = true;
    swapper.join();
    watchdog.join();
    EXPECT_FALSE(hung) << "a load waited on the FIFO";
}

TEST_F(XmlFileTest, FailedSaveKeepsTheOldFile) {
    const QString path = Path("keep.xml");
    const QByteArray original = "<ROOT a=\"1\"/>\n";
    WriteAll(path, original);
    CXmlDocument doc;
    ASSERT_TRUE(doc.Load(path));
    XmlNodePtr attribute = doc.CreateAttribute("bad");
    // XML 1.0 has no way to write this character, not even as a reference, so the document can be
    // built but not saved.
    SetNodeValue(attribute, QString("control \x01 character"));
    ASSERT_TRUE(SetNodeAttribute(doc.GetDocumentElement(), attribute));
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(ReadFileData(path), original);
    // The failed save must not leave a temporary file beside the old one either.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"keep.xml"});
}

TEST_F(XmlFileTest, SaveIntoAPlaceThatCannotHoldFilesFails) {
    const QString blocker = Path("plain-file");
    WriteAll(blocker, "x");
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<ROOT/>"));
    // A path through a plain file cannot exist, so the save fails before there is anything to
    // replace.
    EXPECT_FALSE(doc.Save(blocker + "/out.xml"));
    EXPECT_FALSE(doc.GetLastError().isEmpty());
    EXPECT_EQ(ReadFileData(blocker), "x");
}

// A writable file in a folder the user cannot write is still saved (in place).
TEST_F(XmlFileTest, SaveOfAWritableFileInAReadOnlyFolderSucceeds) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set up another user's file";
    const QString folder = Path("ro");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/keep.xml";
    WriteAll(path, "<OLD/>");
    // The plain user must be able to pass through both folders but not write to them, while the
    // file itself belongs to that user.
    ASSERT_EQ(::chmod(m_dir.path().toUtf8().constData(), 0755), 0);
    ASSERT_EQ(::chmod(folder.toUtf8().constData(), 0755), 0);
    ASSERT_EQ(::chown(path.toUtf8().constData(), testsupport::ScopedUnprivileged::kNobody, 0), 0);
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<NEW/>"));
    // Made while still root and declared outside the block, so it is there for as long as the save
    // runs.
    const testsupport::ScopedJournalFolder journals(testsupport::ScopedUnprivileged::kNobody);
    {
        // The user cannot create a second file in the folder, so writing a new file and renaming
        // it over the old one is not possible here.
        testsupport::ScopedUnprivileged user;
        EXPECT_TRUE(doc.Save(path)) << doc.GetLastError().toStdString();
    }
    EXPECT_EQ(ReadFileData(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NEW/>\n");
}

// A write that fails part way (full file system, file size limit) keeps the old file and says why.
TEST_F(XmlFileTest, AWriteThatFailsKeepsTheOldFileAndSaysWhy) {
    const QString folder = Path("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/keep.xml";
    const QByteArray original = "<ROOT a=\"1\"/>\n";
    WriteAll(path, original);
    CXmlDocument doc;
    ASSERT_TRUE(doc.Load(path));
    XmlNodePtr attribute = doc.CreateAttribute("long");
    // 20000 characters cannot fit under the limit of 4096 bytes, so the write stops part way. The
    // limit holds only for the function passed in.
    SetNodeValue(attribute, QString(20000, u'x'));
    ASSERT_TRUE(SetNodeAttribute(doc.GetDocumentElement(), attribute));
    const std::string limited = testsupport::RunWithFileSizeLimit(
        4096, [&doc] { return doc.Save() ? std::string("saved") : doc.GetLastError().toStdString(); });
    EXPECT_EQ(limited, "File too large");
    EXPECT_EQ(ReadFileData(path), original);

    // The mount hides what the folder held, so the old file has to be written again inside it. The
    // part with the size limit has already been checked if this one is skipped.
    testsupport::ScopedTmpfs tmpfs(folder.toStdString());
    if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    WriteAll(path, original);
    // Once the space is used up, the document with the long attribute cannot be written.
    tmpfs.Fill();
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(doc.GetLastError(), "No space left on device");
    EXPECT_EQ(ReadFileData(path), original);
    // The filler and the old file are all that is left, so the failed save has cleaned up after
    // itself.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"filler", "keep.xml"}));
}

TEST_F(XmlFileTest, DocumentFromTextHasNoPathUntilSavedWithOne) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<ROOT/>"));
    EXPECT_TRUE(doc.GetPath().isEmpty());
    // A document made from text has no file of its own to write to. Saving with a path gives it
    // one, as GetPath shows below.
    EXPECT_FALSE(doc.Save());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    ASSERT_TRUE(doc.Save(Path("new.xml")));
    EXPECT_EQ(doc.GetPath(), Path("new.xml"));
    EXPECT_EQ(ReadFileData(Path("new.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT/>\n");
}

TEST_F(XmlFileTest, AFailedLoadNeverSavesOverAFile) {
    const QString path = Path("broken.xml");
    WriteAll(path, "<A>");
    CXmlDocument doc;
    EXPECT_FALSE(doc.Load(path));
    // The path is still known after the failed load, so Save has to refuse by itself. Otherwise an
    // empty document would replace a file that the user could still repair.
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(ReadFileData(path), "<A>");
}

TEST_F(XmlFileTest, ASecondLoadReplacesTheFirst) {
    WriteAll(Path("one.xml"), "<ONE/>");
    WriteAll(Path("two.xml"), "<TWO/>");
    CXmlDocument doc;
    ASSERT_TRUE(doc.Load(Path("one.xml")));
    ASSERT_TRUE(doc.Load(Path("two.xml")));
    EXPECT_EQ(doc.GetPath(), Path("two.xml"));
    // The nodes of the first file must be gone, not merged with those of the second.
    EXPECT_FALSE(doc.SelectSingleNode("ONE"));
    EXPECT_TRUE(doc.SelectSingleNode("TWO"));
}

// The workspace file is built this way: nodes with attributes in a fixed order, nested folders.
TEST_F(XmlFileTest, BuiltTreeSavesAndReadsBack) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<ROOT/>"));
    // Returns the appended node, so the result can be the parent of the next one.
    auto addNode = [&doc](const XmlNodePtr& parent, const QString& label) {
        XmlNodePtr node = doc.CreateNode(NODE_ELEMENT, "NODE", "");
        // The attributes are added in this order and have to be read back in it. The empty
        // pathname is kept as well and not left out.
        for (const auto& [name, value] :
             {std::pair{"label", label}, {"pathname", QString()}, {"folder", "1"}}) {
            XmlNodePtr attribute = doc.CreateAttribute(name);
            EXPECT_TRUE(SetNodeValue(attribute, value));
            EXPECT_TRUE(SetNodeAttribute(node, attribute));
        }
        return parent->AppendChild(node);
    };
    XmlNodePtr project = addNode(doc.GetDocumentElement(), "Project [demo]");
    addNode(project, "src & \"docs\"");
    addNode(project, "tests");
    ASSERT_TRUE(doc.Save(Path("demo.qpf")));

    CXmlDocument back;
    ASSERT_TRUE(back.Load(Path("demo.qpf")));
    // The first NODE under ROOT is the project; the two folders are its children.
    XmlNodePtr root = back.SelectSingleNode("ROOT/NODE");
    ASSERT_TRUE(root && root->HasChildNodes());
    QStringList labels;
    for (XmlNodePtr node = root->FirstChild(); node; node = node->NextSibling())
        labels << GetNodeText(GetNodeAttribute(node, "label"));
    // The ampersand and the quotes must come back as they were after being escaped in the file.
    EXPECT_EQ(labels, (QStringList{"src & \"docs\"", "tests"}));
    QStringList order;
    for (const XmlNodePtr& attribute : root->GetAttributes()) order << attribute->GetNodeName();
    EXPECT_EQ(order, (QStringList{"label", "pathname", "folder"}));
}

TEST(XmlNode, AttributeReplacementKeepsItsPlace) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(R"(<C STYLE="5" HEXFORE="#000000">Keyword</C>)"));
    XmlNodePtr element = doc.GetDocumentElement();
    XmlNodePtr fore = doc.CreateAttribute("HEXFORE");
    SetNodeValue(fore, "#FF0000");
    ASSERT_TRUE(SetNodeAttribute(element, fore));
    ASSERT_EQ(element->GetAttributes().size(), 2u);
    // The new attribute takes the second place of the old one: it is neither appended nor added
    // beside it.
    EXPECT_EQ(element->GetAttributes()[1]->GetNodeValue(), "#FF0000");
    EXPECT_EQ(GetNodeText(element), "Keyword");
}

TEST(XmlNode, RefusedTreeChanges) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<A><B/>text</A>"));
    XmlNodePtr a = doc.GetDocumentElement();
    XmlNodePtr b = doc.SelectSingleNode("A/B");
    XmlNodePtr text = b->NextSibling();
    ASSERT_TRUE(text);
    // Only elements carry attributes, and an element has no value of its own to set.
    EXPECT_FALSE(SetNodeAttribute(text, doc.CreateAttribute("x")));
    EXPECT_FALSE(SetNodeValue(a, "value"));
    // B lies inside A, so this would close a circle in the tree; the next line tries the same with
    // a single node.
    EXPECT_FALSE(b->AppendChild(a));
    EXPECT_FALSE(a->AppendChild(a));
    EXPECT_FALSE(text->AppendChild(doc.CreateNode(NODE_ELEMENT, "C")));
    // An attribute belongs to an element by SetNodeAttribute and cannot be a child.
    EXPECT_FALSE(a->AppendChild(doc.CreateAttribute("x")));
    // A blank is not allowed in an element name, and a document node cannot be made through
    // CreateNode.
    EXPECT_FALSE(doc.CreateNode(NODE_ELEMENT, "bad name"));
    EXPECT_FALSE(doc.CreateNode(NODE_DOCUMENT, ""));
    XmlNodePtr owned = doc.CreateAttribute("x");
    ASSERT_TRUE(SetNodeAttribute(a, owned));
    // The attribute already belongs to A. It is refused here and not moved, unlike a child, which
    // AppendChild takes from its old parent.
    EXPECT_FALSE(SetNodeAttribute(b, owned));
}

TEST(XmlNode, AppendingMovesANodeFromItsOldParent) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<A><B><C/></B><D/></A>"));
    XmlNodePtr c = doc.SelectSingleNode("//C");
    XmlNodePtr d = doc.SelectSingleNode("//D");
    ASSERT_TRUE(d->AppendChild(c));
    EXPECT_FALSE(doc.SelectSingleNode("A/B/C"));
    // The pointers are compared, so the very same node has moved and was not copied.
    EXPECT_EQ(doc.SelectSingleNode("A/D/C"), c);
    EXPECT_EQ(c->GetParentNode(), d);
}

TEST(XmlNode, NodesOutliveTheirDocument) {
    XmlNodePtr b;
    {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml("<A><B>kept</B></A>"));
        // The document is destroyed at the end of this block, so the node itself has to keep alive
        // what it needs.
        b = doc.SelectSingleNode("//B");
    }
    EXPECT_EQ(GetNodeText(b), "kept");
}

TEST_F(XmlFileTest, DeeplyNestedDocumentsAreHandledWithoutRecursion) {
    // One call for each level would overrun the stack at this depth, whether in reading,
    // searching, collecting text, saving or freeing the tree.
    constexpr int kDepth = 200000;
    QByteArray text;
    for (int i = 0; i < kDepth; ++i) text += "<X>";
    text += "deep";
    for (int i = 0; i < kDepth; ++i) text += "</X>";
    WriteAll(Path("deep.xml"), text);
    CXmlDocument doc;
    ASSERT_TRUE(doc.Load(Path("deep.xml")));
    EXPECT_EQ(doc.SelectNodes("//X")->GetLength(), kDepth);
    EXPECT_EQ(GetNodeText(doc.GetDocumentElement()), "deep");
    ASSERT_TRUE(doc.Save());
    // The save adds the 38 characters of the XML declaration, a line break after it and one at the
    // end of the file, 40 bytes in all.
    EXPECT_EQ(ReadFileData(Path("deep.xml")).size(), text.size() + 40);
}

}  // namespace

// Limits refuse a document before it fills memory: too deep, too many nodes, too large a file.
TEST_F(XmlFileTest, LimitsRefuseDocumentsBeyondThem) {
    struct Case {
        const char* name;
        QString text;
        // The depth comes first and then the number of nodes. A 0 means no limit, here and in
        // maxBytes.
        XmlLimits limits;
        qint64 maxBytes;
        bool loads;
    };
    const QString threeDeep = "<A><B><C/></B></A>";
    // The attribute and the comment count as nodes too: A, x, B and the comment make 4, so a limit
    // of 4 loads and 3 does not.
    const QString fourNodes = R"(<A x="1"><B/><!-- c --></A>)";
    const Case cases[] = {
        {"depth at the limit", threeDeep, {3, 0}, 0, true},
        {"depth beyond", threeDeep, {2, 0}, 0, false},
        {"nodes at the limit", fourNodes, {0, 4}, 0, true},
        {"nodes beyond", fourNodes, {0, 3}, 0, false},
        {"bytes at the limit", threeDeep, {}, threeDeep.size(), true},
        {"bytes beyond", threeDeep, {}, threeDeep.size() - 1, false},
    };
    for (const Case& c : cases) {
        QFile file(Path("limits.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text.toUtf8());
        file.close();
        CXmlDocument doc;
        // The limits are checked while loading, so they have to be set before Load.
        doc.SetLimits(c.limits, c.maxBytes);
        EXPECT_EQ(doc.Load(file.fileName()), c.loads) << c.name;
        EXPECT_EQ(doc.GetDocumentElement() != nullptr, c.loads) << c.name;
        EXPECT_EQ(doc.GetLastError().isEmpty(), c.loads) << c.name;
    }
}

namespace {

// A start tag of the element with the number of attributes; each value holds "=" and ">", which
// count for nothing inside quotes.
QString TagWith(const QString& element, int attributes, const QString& first = {}) {
    QString tag = u'<' + element + first;
    // The number replaces both marks, so the attribute for 5 reads a5='x=>5'.
    for (int i = 0; i < attributes; ++i) tag += QStringLiteral(" a%1='x=>%1'").arg(i);
    return tag + QStringLiteral("/>");
}

QByteArray Utf16Le(const QString& text) {
    // The byte order mark tells the reader that little-endian UTF-16 follows. The text is copied
    // in the order of the machine, so the two agree only on a little-endian one.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

}  // namespace

// A start tag with more attributes than any file of ours uses is refused with its line and element,
// from a file in UTF-8 or UTF-16 and from text, before the reader sees it (the reader would complain
// of the name given twice instead); markup that is no start tag never counts.
TEST_F(XmlFileTest, AStartTagWithTooManyAttributesIsRefusedBeforeTheReaderSeesIt) {
    const int limit = kMaxXmlAttributes;
    const QString crowded = "<R>\n<!-- two lines -->\n" + TagWith("big", limit + 1, " a0='twice'") + "</R>";
    // Three tags over the limit stand in a comment, a CDATA section and a processing instruction,
    // where they are only text. The real tag has just as many attributes as are allowed.
    const QString quiet = "<R><!--" + TagWith("c", limit + 1) + "--><![CDATA[" + TagWith("d", limit + 1) +
                          "]]><?pi " + TagWith("p", limit + 1) + "?>" + TagWith("full", limit) + "</R>";
    const QString message = QStringLiteral("line 3: element 'big' has more than %1 attributes").arg(limit);
    for (bool wide : {false, true}) {
        WriteAll(Path("crowded.xml"), wide ? Utf16Le(crowded) : crowded.toUtf8());
        CXmlDocument doc;
        EXPECT_FALSE(doc.Load(Path("crowded.xml"))) << wide;
        EXPECT_EQ(doc.GetLastError().toStdString(), message.toStdString()) << wide;
        EXPECT_EQ(doc.GetDocumentElement(), nullptr);

        WriteAll(Path("quiet.xml"), wide ? Utf16Le(quiet) : quiet.toUtf8());
        // The same document object has just refused a file, so this also shows that a failed load
        // does not block the next one.
        ASSERT_TRUE(doc.Load(Path("quiet.xml"))) << wide << doc.GetLastError().toStdString();
        const XmlNodePtr full = doc.SelectSingleNode("/R/full");
        ASSERT_NE(full, nullptr);
        ASSERT_EQ(full->GetAttributes().size(), static_cast<size_t>(limit));
        // Numbering starts at 0, so the last of the attributes ends in limit - 1.
        EXPECT_EQ(full->GetAttributes().back()->GetNodeValue(), QStringLiteral("x=>%1").arg(limit - 1));
    }
    CXmlDocument doc;
    EXPECT_FALSE(doc.LoadXml(crowded));
    EXPECT_EQ(doc.GetLastError().toStdString(), message.toStdString());
    EXPECT_TRUE(doc.LoadXml(quiet));
    // The reader still refuses a name given twice.
    EXPECT_FALSE(doc.LoadXml("<R a='1' b='2' a='3'/>"));
}
