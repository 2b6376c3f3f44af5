#pragma once
// The help pages compiled into the program: their titles, the table of contents, the keyword index
// (every heading that carries an anchor) and a word index for the search, built at first use.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace help {

// The resource folder that holds the pages.
inline constexpr const char* kPagesRoot = ":/help/";

struct ContentsEntry {
    int level;  // 0 for the top
    QString title;
    QString topic;  // "page.html" or "page.html#anchor"
};

struct IndexEntry {
    QString keyword;
    QString topic;
};

class CHelpPages {
public:
    // Reads the page list and the contents; the word index waits for the first search.
    CHelpPages();

    QStringList Pages() const { return m_pages; }
    bool HasPage(const QString& page) const { return m_pages.contains(page); }
    QString Title(const QString& page) const { return m_titles.value(page); }
    // The anchors (id and name attributes) of a page.
    QSet<QString> Anchors(const QString& page) const;
    // The href targets of a page as written.
    QStringList Links(const QString& page) const;
    // Whether "page.html#anchor" names an existing page and anchor.
    bool TopicExists(const QString& topic) const;

    const QList<ContentsEntry>& Contents() const { return m_contents; }
    QList<IndexEntry> Index() const;
    // The pages that hold every word of the query (case-insensitive), in the order of their file names.
    QStringList Search(const QString& query);

    static QString ReadPage(const QString& page);

private:
    void LoadContents();
    void TellApartSameKeywords(QList<IndexEntry>& entries) const;
    void BuildWordIndex();

    QStringList m_pages;
    QHash<QString, QString> m_titles;
    QList<ContentsEntry> m_contents;
    QHash<QString, QSet<QString>> m_words;  // word -> pages
    bool m_bWordIndexBuilt = false;
};

// The words of a text as the search splits them: letters and digits, lower-cased.
QStringList SplitWords(const QString& text);

}  // namespace help
