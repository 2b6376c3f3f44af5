// The context map and the pages: every command of the command table, every dialog, frame and pane
// leads to an existing page and anchor; every link of every page resolves; the search finds what
// the pages hold.
#include "help/HelpContexts.h"
#include "help/HelpPages.h"
#include "resources/CommandTable.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>
#include <algorithm>

using help::CHelpPages;
using help::UINT;

namespace {

void CollectCommands(const std::vector<res::MenuItem>& items, QSet<UINT>& ids) {
    for (const res::MenuItem& item : items) {
        if (item.kind == res::MenuItem::Kind::Command) ids.insert(item.id);
        CollectCommands(item.items, ids);
    }
}

// Every command the command table carries: menu items, context-menu items, keys and buttons.
QSet<UINT> CommandTableIds() {
    QSet<UINT> ids;
    for (UINT set : res::MenuSetIds()) {
        for (const res::MenuItem& top : res::MenuBar(set)) CollectCommands(top.items, ids);
    }
    for (UINT menu : res::ContextMenuIds()) CollectCommands(res::ContextMenu(menu), ids);
    for (const res::Accelerator& key : res::AcceleratorTable()) ids.insert(key.id);
    for (UINT bar : {res::IDR_TOOLBAR_LARGE, res::IDR_TOOLBAR_SMALL, res::IDR_WORKSPACE_TOOLBAR,
                     res::IDR_FILE_EXPLORER_TOOLBAR}) {
        for (UINT id : res::ToolbarButtons(bar)) ids.insert(id);
    }
    ids.remove(0);  // separators
    return ids;
}

void ExpectResolves(const CHelpPages& pages, UINT contextId, const char* what) {
    const QString topic = help::TopicForContext(contextId);
    EXPECT_FALSE(topic.isEmpty()) << what << " 0x" << std::hex << contextId << " has no page";
    EXPECT_TRUE(topic.isEmpty() || pages.TopicExists(topic))
        << what << " 0x" << std::hex << contextId << " leads to missing " << topic.toStdString();
}

TEST(HelpContextsTest, EveryCommandOfTheCommandTableLeadsToAnExistingPageAndAnchor) {
    const CHelpPages pages;
    const QSet<UINT> ids = CommandTableIds();
    ASSERT_GT(ids.size(), 100);
    for (UINT id : ids) ExpectResolves(pages, help::HID_BASE_COMMAND + id, "command");
    // The help commands that no menu carries, and the ranges behind single menu items.
    for (UINT id : {res::ID_HELP_INDEX, res::ID_HELP_SEARCH, res::ID_HELP_FINDER, res::ID_DEFAULT_HELP,
                    res::ID_CHECK_FOR_UPDATES, res::ID_FILE_MRU_FILE1 + 15, res::ID_USER_TOOL_FIRST,
                    res::ID_USER_TOOL_LAST, res::ID_VIEW_AS_FIRST + 3})
        ExpectResolves(pages, help::HID_BASE_COMMAND + id, "command");
}

TEST(HelpContextsTest, EveryDialogFrameAndPaneLeadsToAnExistingPage) {
    const CHelpPages pages;
    ASSERT_FALSE(help::Dialogs().empty());
    for (const help::DialogHelp& dialog : help::Dialogs()) {
        ExpectResolves(pages, help::HID_BASE_RESOURCE + dialog.id, dialog.className);
        EXPECT_EQ(help::DialogIdOfClass(dialog.className), dialog.id) << dialog.className;
    }
    for (UINT frame : help::FrameResourceIds())
        ExpectResolves(pages, help::HID_BASE_RESOURCE + frame, "frame");
    for (UINT pane : help::PaneIds()) ExpectResolves(pages, help::HID_BASE_CONTROL + pane, "pane");
    for (const QString& topic : help::WindowClassTopics())
        EXPECT_TRUE(pages.TopicExists(topic)) << topic.toStdString();
    // The Find in Files dialog's Help button asks for 0x2008C.
    EXPECT_EQ(help::TopicForContext(0x2008C), "find-in-files.html");
}

// The dialog classes of the program's sources (a class that others derive from is a base, not a
// dialog), so that a dialog added later without a page fails here.
QMap<QString, QString> DialogClassesInSources() {
    const QRegularExpression declaration(
        QStringLiteral(R"re(class\s+(C\w+)\s*(?:final\s*)?:\s*public\s+(\w+))re"));
    const QStringList dialogBases = {"QDialog", "QFileDialog", "QWizard", "CModelessSearchDialog",
                                     "CPropertyPage"};
    QMap<QString, QString> bases;  // class -> its base
    QDirIterator it(QStringLiteral(SCRIVORA_SOURCE_DIR), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(QStringLiteral(SCRIVORA_SOURCE_DIR)).relativeFilePath(path);
        if (relative.startsWith(QStringLiteral("tests/")) || relative.startsWith(QStringLiteral("build")) ||
            relative.startsWith(QStringLiteral("bench/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        QRegularExpressionMatchIterator match = declaration.globalMatch(QString::fromUtf8(file.readAll()));
        while (match.hasNext()) {
            const QRegularExpressionMatch m = match.next();
            bases.insert(m.captured(1), m.captured(2));
        }
    }
    QMap<QString, QString> dialogs;
    for (auto it2 = bases.cbegin(); it2 != bases.cend(); ++it2) {
        const bool isBase =
            std::any_of(bases.cbegin(), bases.cend(), [&](const QString& b) { return b == it2.key(); });
        if (dialogBases.contains(it2.value()) && !isBase) dialogs.insert(it2.key(), it2.value());
    }
    return dialogs;
}

TEST(HelpContextsTest, EveryDialogClassOfTheProgramHasAPage) {
    const CHelpPages pages;
    const QMap<QString, QString> dialogs = DialogClassesInSources();
    ASSERT_GE(dialogs.size(), 15);
    for (auto it = dialogs.cbegin(); it != dialogs.cend(); ++it) {
        const QString topic = help::TopicForClass(it.key().toLatin1().constData());
        EXPECT_FALSE(topic.isEmpty())
            << it.key().toStdString() << " (a " << it.value().toStdString() << ") has no help page";
        EXPECT_TRUE(topic.isEmpty() || pages.TopicExists(topic)) << topic.toStdString();
    }
}

TEST(HelpContextsTest, UnknownContextsHaveNoPage) {
    for (UINT id : {0u, 0x10000u, 0x10000u + 1u, 0x20000u + 9999u, 0x50000u + 1u})
        EXPECT_TRUE(help::TopicForContext(id).isEmpty()) << std::hex << id;
    EXPECT_EQ(help::DialogIdOfClass("QDialog"), 0u);
}

TEST(HelpPagesTest, EveryLinkOfEveryPageAndOfTheContentsResolves) {
    const CHelpPages pages;
    ASSERT_GT(pages.Pages().size(), 30);
    for (const QString& page : pages.Pages()) {
        EXPECT_NE(pages.Title(page), page) << page.toStdString() << " has no title";
        for (const QString& link : pages.Links(page)) {
            if (link.startsWith(QStringLiteral("https:"))) continue;
            if (link.endsWith(QStringLiteral(".css"))) {
                EXPECT_FALSE(CHelpPages::ReadPage(link).isEmpty()) << link.toStdString();
                continue;
            }
            const QString topic = link.startsWith(u'#') ? page + link : link;
            EXPECT_TRUE(pages.TopicExists(topic)) << page.toStdString() << " links to " << link.toStdString();
        }
        const QString html = CHelpPages::ReadPage(page);
        QRegularExpressionMatchIterator images =
            QRegularExpression(R"re(<img[^>]*\ssrc="([^"]+)")re").globalMatch(html);
        while (images.hasNext()) {
            const QString image = images.next().captured(1);
            EXPECT_FALSE(CHelpPages::ReadPage(image).isEmpty())
                << page.toStdString() << ": " << image.toStdString();
        }
    }
    QSet<QString> listed;
    for (const help::ContentsEntry& entry : pages.Contents()) {
        EXPECT_TRUE(pages.TopicExists(entry.topic)) << entry.topic.toStdString();
        listed.insert(entry.topic.section(u'#', 0, 0));
    }
    // Every page can be reached from the contents.
    for (const QString& page : pages.Pages()) EXPECT_TRUE(listed.contains(page)) << page.toStdString();
}

TEST(HelpPagesTest, TheIndexListsHeadingsWithAnchorsInOrder) {
    const CHelpPages pages;
    const QList<help::IndexEntry> index = pages.Index();
    ASSERT_FALSE(index.isEmpty());
    bool found = false;
    bool keyed = false;  // a command's heading without its keys
    for (qsizetype i = 0; i < index.size(); ++i) {
        EXPECT_TRUE(pages.TopicExists(index[i].topic)) << index[i].topic.toStdString();
        if (i > 0) {
            EXPECT_LE(QString::localeAwareCompare(index[i - 1].keyword, index[i].keyword), 0);
        }
        found = found || (index[i].keyword == "Find in Files" && index[i].topic == "find-in-files.html");
        keyed = keyed || (index[i].keyword == "Open..." && index[i].topic == "menu-file.html#open");
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(keyed);
    // Two places under one keyword would show as two equal lines.
    QSet<QString> keywords;
    for (const help::IndexEntry& entry : index) {
        EXPECT_FALSE(keywords.contains(entry.keyword)) << entry.keyword.toStdString();
        keywords.insert(entry.keyword);
    }
}

// The pages that hold the word, read independently of the search's own index.
QStringList PagesWithWord(const CHelpPages& pages, const QString& word) {
    QStringList found;
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& page : pages.Pages()) {
        if (QTextDocumentFragment::fromHtml(CHelpPages::ReadPage(page)).toPlainText().contains(whole))
            found << page;
    }
    return found;
}

TEST(HelpPagesTest, SearchFindsAWordThatIsOnOnePageOnlyAndEveryWordOfAQuery) {
    CHelpPages pages;
    // "lookbehind" is said only where the expression syntax is.
    ASSERT_EQ(PagesWithWord(pages, "lookbehind"), QStringList{"regular-expressions.html"});
    EXPECT_EQ(pages.Search("lookbehind"), QStringList{"regular-expressions.html"});
    EXPECT_EQ(pages.Search("LOOKBEHIND"), QStringList{"regular-expressions.html"});
    // Every word must be on the page.
    const QStringList both = pages.Search("lookbehind Find in Files");
    EXPECT_EQ(both, QStringList{"regular-expressions.html"});
    EXPECT_TRUE(pages.Search("lookbehind zzyzx").isEmpty());
    EXPECT_TRUE(pages.Search("  ").isEmpty());
    // A word on several pages lists each of them.
    EXPECT_EQ(pages.Search("encoding").size(), PagesWithWord(pages, "encoding").size());
}

// "Replace with" is inserted as it stands, whatever the search: no page may promise that \1 to \9
// bring in a group's text, and the expression page says what to do instead.
TEST(HelpPagesTest, ThePagesSayTheReplacementIsInsertedAsItStands) {
    const QRegularExpression promise(
        QStringLiteral("\\\\1 (to \\\\9 )?(insert|stand for|in the replacement)"));
    for (const QString& page : CHelpPages().Pages()) {
        const QString text = QTextDocumentFragment::fromHtml(CHelpPages::ReadPage(page)).toPlainText();
        EXPECT_FALSE(text.contains(promise)) << page.toStdString();
    }
    for (const char* page : {"regular-expressions.html", "replace.html"}) {
        const QString text = QTextDocumentFragment::fromHtml(CHelpPages::ReadPage(page)).toPlainText();
        EXPECT_TRUE(text.contains("inserted as it stands")) << page;
    }
    const QString expressions =
        QTextDocumentFragment::fromHtml(CHelpPages::ReadPage("regular-expressions.html")).toPlainText();
    EXPECT_TRUE(expressions.contains("match only the part that changes"));
}

}  // namespace
