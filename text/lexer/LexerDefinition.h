#pragma once
// One language's syntax colouring, as one *.config file describes it: display name, extensions,
// the editing component's lexer, keyword lists, styles and comment tokens.
#include <QString>
#include <array>

#include "text/lexer/LexerColourWriter.h"
#include "text/lexer/LexerStyle.h"

inline constexpr int LEXER_MAX_KEYWORD_LISTS = 9;
inline constexpr int LEXER_MAX_STYLES = 127;

class CLexerDefinition {
public:
    // fromFile: false only for the built-in fallback, which the Syntax Coloring page does not list.
    explicit CLexerDefinition(bool fromFile);

    const QString& GetMenuName() const { return m_menuName; }
    const QString& GetExtensions() const { return m_extensions; }
    const QString& GetLexer() const { return m_lexer; }
    const QString& GetBlockCommentStart() const { return m_blockCommentStart; }
    const QString& GetBlockCommentEnd() const { return m_blockCommentEnd; }
    const QString& GetLineComment() const { return m_lineComment; }
    const QString& GetPath() const { return m_path; }
    bool GetAutoNest() const { return m_autoNest; }
    bool IsFromFile() const { return m_fromFile; }

    int GetKeywordListCount() const { return m_keywordListCount; }
    // "" for an index outside the lists held.
    QString GetKeywords(int index) const;
    int GetStyleCount() const { return m_styleCount; }
    // A default style for an index outside the styles held.
    CLexerStyle GetStyle(int index) const;

    // True when the extension (with its dot) equals an entry of the ";"-separated list, ignoring case.
    bool MatchesExtension(const QString& extension) const;

    // Colour setters of the Syntax Coloring page; an index outside the styles held is ignored.
    void SetStyleFore(int index, COLORREF colour);
    void SetStyleBack(int index, COLORREF colour);
    bool IsChanged() const { return m_changed; }
    // Writes every style's colours back into the file, matching COLOUR elements by style name.
    // Fails when the file is gone, cannot be read or cannot be saved; a file that already holds
    // these colours is not written.
    ColourSaveResult SaveColours() const;

    void SetMenuName(const QString& name) { m_menuName = name; }
    void SetExtensions(const QString& extensions) { m_extensions = extensions; }
    void SetLexer(const QString& lexer) { m_lexer = lexer; }
    void SetComments(const QString& blockStart, const QString& blockEnd, const QString& line);
    void SetAutoNest(bool autoNest) { m_autoNest = autoNest; }
    void SetPath(const QString& path) { m_path = path; }
    // The next keyword list; ignored once LEXER_MAX_KEYWORD_LISTS are held.
    void AddKeywords(const QString& keywords);
    // The next style, from colour texts "#RRGGBB" (an empty background is the window colour);
    // ignored once LEXER_MAX_STYLES are held.
    void AddStyle(const QString& name, int styleNumber, const QString& fore, const QString& back,
                  bool eolFilled);

private:
    int m_styleCount = 0;
    int m_keywordListCount = 0;
    bool m_fromFile;
    bool m_changed = false;
    QString m_menuName = QStringLiteral("Text");
    QString m_extensions = QStringLiteral(".*");
    std::array<QString, LEXER_MAX_KEYWORD_LISTS> m_keywords;
    QString m_blockCommentStart = QStringLiteral("/");
    QString m_blockCommentEnd = QStringLiteral("/");
    QString m_lineComment = QStringLiteral("//");
    QString m_lexer;
    std::array<CLexerStyle, LEXER_MAX_STYLES> m_styles;
    QString m_path;
    bool m_autoNest = false;
};
