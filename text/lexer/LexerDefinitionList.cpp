/*
 * Builds the list of definitions from a folder of XML files and answers lookups in it. ReadFile
 * turns one path into a FileContent without touching the list, so LoadAll can run it on several
 * threads and add the results afterwards on the calling thread. An index that FindByExtension
 * returns goes to GetDefinition, which hands out a copy; changes to that copy come back through
 * SetDefinition.
 */
#include "text/lexer/LexerDefinitionList.h"

#include <QDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <climits>
#include <optional>

#include "common/xml/XmlDocument.h"
#include "common/xml/XmlNodeFunctions.h"

namespace {

const QString kFilePattern = QStringLiteral("*.config");
// A few small files each: more threads than this cost start-up memory (a stack and a heap each)
// for no time.
constexpr int kReadThreads = 4;

QString ChildText(const XmlNodePtr& parent, const QString& path) {
    return GetNodeText(SelectChildNode(parent, path));
}

QString AttributeText(const XmlNodePtr& element, const QString& name) {
    return GetNodeText(GetNodeAttribute(element, name));
}

// A leading decimal integer with an optional sign after leading blanks; text without digits is 0
// and a number beyond the integer range stops at its limit.
int ParseStyleNumber(const QString& text) {
    // Text after the digits is ignored: "  -7px" gives -7, and "px" gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // The cap is 2147483648, one above INT_MAX, so that a negative number can still reach
        // INT_MIN. Capping at each digit also keeps the next multiplication by ten well inside
        // long long.
        value =
            std::min<long long>(value * 10 + (text[i].unicode() - u'0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, INT_MAX));
}

void ReadKeywords(const XmlNodePtr& properties, CLexerDefinition& definition) {
    // The order in the file decides each list's index, and that index is later the keyword set
    // number sent to the component.
    const auto lists = SelectChildNodes(properties, QStringLiteral("KEYWORDS/KEYWORD"));
    while (XmlNodePtr list = lists->NextNode()) definition.AddKeywords(GetNodeText(list));
}

void ReadStyles(const XmlNodePtr& properties, CLexerDefinition& definition) {
    const auto colours = SelectChildNodes(properties, QStringLiteral("COLOURS/COLOUR"));
    while (XmlNodePtr colour = colours->NextNode()) {
        const QString style = AttributeText(colour, QStringLiteral("STYLE"));
        const QString fore = AttributeText(colour, QStringLiteral("HEXFORE"));
        // A style needs both a number and a text colour, while the background may be missing. A
        // STYLE without digits is not empty, so it is kept as style 0.
        if (style.isEmpty() || fore.isEmpty()) continue;
        definition.AddStyle(GetNodeText(colour), ParseStyleNumber(style), fore,
                            AttributeText(colour, QStringLiteral("HEXBACK")),
                            AttributeText(colour, QStringLiteral("EOLFILLED")) == QStringLiteral("True"));
    }
}

struct FileContent {
    // Kept apart from the definition so that a file that loads but describes no usable language
    // differs from one that cannot be loaded.
    bool loaded = false;
    std::optional<CLexerDefinition> definition;
};

// What one *.config file holds: a definition when it has PROPERTIES with a usable COLOUR.
FileContent ReadFile(const QString& path) {
    CXmlDocument doc;
    if (!doc.Load(path)) return {};
    const XmlNodePtr properties = doc.SelectSingleNode(QStringLiteral("//PROPERTIES"));
    if (!properties) return {true, std::nullopt};

    CLexerDefinition definition(true);
    definition.SetPath(path);
    // The texts read here replace the defaults a new definition starts with, such as the menu name
    // "Text".
    definition.SetMenuName(ChildText(properties, QStringLiteral("MENU")));
    definition.SetExtensions(ChildText(properties, QStringLiteral("EXTENSION")));
    definition.SetLexer(ChildText(properties, QStringLiteral("LEXER")));
    const QString autoNest = ChildText(properties, QStringLiteral("AUTONEST"));
    // "Y" or "y" turns it on; other values, "Yes" included, leave it off.
    definition.SetAutoNest(autoNest.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0);
    ReadKeywords(properties, definition);
    ReadStyles(properties, definition);
    definition.SetComments(ChildText(properties, QStringLiteral("COMMENT/GROUPSTART")),
                           ChildText(properties, QStringLiteral("COMMENT/GROUPEND")),
                           ChildText(properties, QStringLiteral("COMMENT/LINE")));
    if (definition.GetStyleCount() == 0) return {true, std::nullopt};
    return {true, std::move(definition)};
}

}  // namespace

bool CLexerDefinitionList::LoadAll(const QString& folder) {
    m_folder = folder;
    return LoadAll();
}

// Files are read side by side, each into a document of its own, and kept in name order.
bool CLexerDefinitionList::LoadAll() {
    // The old list goes first, so after a failed load it is empty and does not hold definitions
    // from an earlier folder.
    m_definitions.clear();
    if (m_folder.isEmpty()) return false;
    const QDir dir(m_folder);
    QStringList paths = dir.entryList({kFilePattern}, QDir::Files, QDir::NoSort);
    // blockingMapped returns results in the order of its input, so sorting the names here fixes
    // the order of the definitions whichever thread finishes first. The comparison is
    // case-sensitive: "Z.config" comes before "a.config".
    std::sort(paths.begin(), paths.end());
    for (QString& name : paths) name = dir.filePath(name);
    QThreadPool pool;
    pool.setMaxThreadCount(kReadThreads);
    const QList<FileContent> contents =
        QtConcurrent::blockingMapped<QList<FileContent>>(&pool, paths, ReadFile);
    for (const FileContent& content : contents)
        if (content.definition) m_definitions.push_back(*content.definition);
    // True means that matching files were found, even if none of them gave a definition.
    return !paths.isEmpty();
}

bool CLexerDefinitionList::ParseFile(const QString& path) {
    FileContent content = ReadFile(path);
    // The definition goes to the end of the list, not to its place by name, so earlier ones win a
    // search for the same extension.
    if (content.definition) m_definitions.push_back(std::move(*content.definition));
    return content.loaded;
}

CLexerDefinition CLexerDefinitionList::GetDefinition(int index) const {
    // The -1 of a failed FindByExtension lands here too, so its result can be passed on unchecked.
    if (index < 0 || static_cast<size_t>(index) >= m_definitions.size()) return GetFallbackDefinition();
    return m_definitions[static_cast<size_t>(index)];
}

void CLexerDefinitionList::SetDefinition(int index, const CLexerDefinition& definition) {
    if (index < 0 || static_cast<size_t>(index) >= m_definitions.size()) return;
    m_definitions[static_cast<size_t>(index)] = definition;
}

int CLexerDefinitionList::FindByExtension(const QString& extension) const {
    // When several definitions claim an extension, the first in the list is taken.
    const auto it =
        std::find_if(m_definitions.begin(), m_definitions.end(),
                     [&extension](const CLexerDefinition& d) { return d.MatchesExtension(extension); });
    return it == m_definitions.end() ? -1 : static_cast<int>(it - m_definitions.begin());
}

CLexerDefinition CLexerDefinitionList::GetFallbackDefinition() {
    // Menu name and extensions keep their defaults, and the lexer name and path stay empty.
    // Without a path, SaveColours reports failure for it.
    CLexerDefinition fallback(false);
    fallback.AddStyle(QStringLiteral("Default"), 0, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"),
                      false);
    return fallback;
}
