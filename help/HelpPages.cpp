/*
 * Reads the help pages from the resource folder and draws titles, contents, anchors, links,
 * keywords and search results out of their HTML with regular expressions. The constructor collects
 * the page names and titles and then parses the contents file. Page text is not kept: what needs
 * it calls ReadPage again. Index makes a new list at each call, while Search builds its word index
 * once and answers later queries from it.
 */
#include "help/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace help {
namespace {

constexpr const char* kContentsFile = "contents.txt";
constexpr int kIndentPerLevel = 2;

// Gives the chosen group of the first match, or an empty string when there is none. A dot in the
// pattern does not match a line break, so the title the constructor looks for must stand on one
// line.
QString Attribute(const QString& html, const QString& pattern, int group = 1) {
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(html);
    return match.hasMatch() ? match.captured(group) : QString();
}

// Collects group 1 of each match in the order of the text, repeats included, so each pattern
// passed in needs a group.
QStringList AllCaptures(const QString& html, const QString& pattern) {
    QStringList values;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(html);
    while (it.hasNext()) values << it.next().captured(1);
    return values;
}

// Parsing the HTML drops the tags and turns entities such as &amp; into their characters, so
// searches and keywords see what the reader sees.
QString PlainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

}  // namespace

// "Find-next F3" becomes "find", "next" and "f3". Pages and queries both go through here, and
// must, or a query word would not equal the stored one.
QStringList SplitWords(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    // Adds a word that runs to the end of the text, which no separator has closed.
    if (!word.isEmpty()) words << word;
    return words;
}

CHelpPages::CHelpPages() {
    const QDir root(QString::fromLatin1(kPagesRoot));
    // The sorting by name sets the order of m_pages, which Search keeps for its results.
    for (const QString& name : root.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        m_pages << name;
        const QString title = Attribute(ReadPage(name), QStringLiteral("<title>(.*?)</title>")).trimmed();
        // A page without a title goes by its file name, so lists have no blank entry for it.
        m_titles.insert(name, title.isEmpty() ? name : title);
    }
    LoadContents();
}

// A page that cannot be opened reads as empty text, so callers find no title, anchor or word in it
// and need no error path.
QString CHelpPages::ReadPage(const QString& page) {
    QFile file(QString::fromLatin1(kPagesRoot) + page);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Each line of the contents file: the title, " = " and the topic, indented two blanks a level.
void CHelpPages::LoadContents() {
    const QString text = ReadPage(QString::fromLatin1(kContentsFile));
    for (const QString& line : text.split(u'\n')) {
        const qsizetype separator = line.indexOf(QStringLiteral(" = "));
        // Blank lines and lines without " = " are passed over.
        if (line.trimmed().isEmpty() || separator < 0) continue;
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == u' ') ++indent;
        // With "    Goto = goto.html" the indent is 4 and the level 2. The separator is at 8, so
        // the title is the 4 characters from 4 on, and the topic starts at 11. Trimming also takes
        // off a carriage return.
        m_contents.append({static_cast<int>(indent / kIndentPerLevel), line.mid(indent, separator - indent),
                           line.mid(separator + 3).trimmed()});
    }
}

QSet<QString> CHelpPages::Anchors(const QString& page) const {
    // The blank before the attribute name keeps longer names that end in id, such as data-id, from
    // matching. Values must be in double quotes.
    const QStringList anchors = AllCaptures(ReadPage(page), QStringLiteral(R"re(\s(?:id|name)="([^"]+)")re"));
    return QSet<QString>(anchors.begin(), anchors.end());
}

QStringList CHelpPages::Links(const QString& page) const {
    return AllCaptures(ReadPage(page), QStringLiteral(R"re(\shref="([^"]*)")re"));
}

bool CHelpPages::TopicExists(const QString& topic) const {
    const qsizetype hash = topic.indexOf(u'#');
    const QString page = hash < 0 ? topic : topic.left(hash);
    if (!HasPage(page)) return false;
    // A topic without '#' needs just the page. One that ends in '#' fails, since Anchors holds no
    // empty name.
    return hash < 0 || Anchors(page).contains(topic.mid(hash + 1));
}

// A keyword that stands for more than one place names, for each heading, the page it is on, so the
// index never shows two equal lines.
void CHelpPages::TellApartSameKeywords(QList<IndexEntry>& entries) const {
    // Counting is finished before a keyword is changed, so each of the equal entries gets its
    // addition, the first one too. A page's own title has no '#' in its topic and stays as it is.
    QHash<QString, int> count;
    for (const IndexEntry& entry : entries) ++count[entry.keyword];
    for (IndexEntry& entry : entries) {
        const qsizetype hash = entry.topic.indexOf(u'#');
        if (count.value(entry.keyword) > 1 && hash >= 0)
            entry.keyword += QStringLiteral(" (%1)").arg(Title(entry.topic.left(hash)));
    }
}

// Every heading with an anchor, and every page's title, as keywords.
QList<IndexEntry> CHelpPages::Index() const {
    QList<IndexEntry> entries;
    static const QRegularExpression kKeys(QStringLiteral("<kbd>.*?</kbd>"));
    const QRegularExpression heading(QStringLiteral(R"re(<h[23][^>]*\sid="([^"]+)"[^>]*>(.*?)</h[23]>)re"),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (const QString& page : m_pages) {
        entries.append({Title(page), page});
        QRegularExpressionMatchIterator it = heading.globalMatch(ReadPage(page));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // A heading's keys are not part of its keyword.
            QString text = match.captured(2);
            text.remove(kKeys);
            entries.append({PlainText(text).simplified(), page + u'#' + match.captured(1)});
        }
    }
    // Comes before the sort, so that the added page titles take part in the order.
    TellApartSameKeywords(entries);
    std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return QString::localeAwareCompare(a.keyword, b.keyword) < 0;
    });
    return entries;
}

// The set keeps a page once for each word, however often the word occurs there.
void CHelpPages::BuildWordIndex() {
    for (const QString& page : m_pages) {
        for (const QString& word : SplitWords(PlainText(ReadPage(page)))) m_words[word].insert(page);
    }
    m_bWordIndexBuilt = true;
}

QStringList CHelpPages::Search(const QString& query) {
    if (!m_bWordIndexBuilt) BuildWordIndex();
    const QStringList words = SplitWords(query);
    // Without this return, a query of blanks or punctuation would find every page, because all_of
    // is true for an empty list.
    if (words.isEmpty()) return {};
    QStringList found;
    for (const QString& page : m_pages) {
        // Whole words must match: "book" does not find a page that has just "bookmarks". An
        // unknown word gives an empty set and so rules the page out.
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const QString& word) { return m_words.value(word).contains(page); });
        if (all) found << page;
    }
    return found;
}

}  // namespace help
