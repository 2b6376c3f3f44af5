/*
 * Holds one definition in fixed arrays that fill from the front, with a count for each marking how
 * much is in use. A loader adds keyword lists and styles in file order, the setters then change
 * colours by index, and SaveColours passes the used styles to SaveLexerColours.
 */
#include "text/lexer/LexerDefinition.h"

#include <QStringList>
#include <algorithm>
#include <span>

#include "common/ColourText.h"

namespace {

// An empty text is the definition's window colour, not the desktop's.
COLORREF ColourFromText(const QString& text) {
    return text.isEmpty() ? kWindowColour : common::ColourFromText(text);
}

}  // namespace

CLexerDefinition::CLexerDefinition(bool fromFile) : m_fromFile(fromFile) {}

QString CLexerDefinition::GetKeywords(int index) const {
    // The bound is the number of lists added, not the array size, so unfilled slots cannot be
    // reached.
    if (index < 0 || index >= m_keywordListCount) return {};
    return m_keywords[static_cast<size_t>(index)];
}

CLexerStyle CLexerDefinition::GetStyle(int index) const {
    if (index < 0 || index >= m_styleCount) return {};
    return m_styles[static_cast<size_t>(index)];
}

bool CLexerDefinition::MatchesExtension(const QString& extension) const {
    // Entries are compared literally, without trimming or wildcards: ".cpp;.h" matches ".H", but
    // ".cpp; .h" does not match ".h". An empty extension matches nothing because empty entries are
    // dropped.
    const QStringList entries = m_extensions.split(u';', Qt::SkipEmptyParts);
    return std::any_of(entries.begin(), entries.end(), [&extension](const QString& entry) {
        return entry.compare(extension, Qt::CaseInsensitive) == 0;
    });
}

void CLexerDefinition::SetStyleFore(int index, COLORREF colour) {
    if (index < 0 || index >= m_styleCount) return;
    m_styles[static_cast<size_t>(index)].foreground = colour;
    // The flag is set even when the new colour equals the old one.
    m_changed = true;
}

void CLexerDefinition::SetStyleBack(int index, COLORREF colour) {
    if (index < 0 || index >= m_styleCount) return;
    m_styles[static_cast<size_t>(index)].background = colour;
    m_changed = true;
}

void CLexerDefinition::SetComments(const QString& blockStart, const QString& blockEnd, const QString& line) {
    m_blockCommentStart = blockStart;
    m_blockCommentEnd = blockEnd;
    m_lineComment = line;
}

void CLexerDefinition::AddKeywords(const QString& keywords) {
    if (m_keywordListCount >= LEXER_MAX_KEYWORD_LISTS) return;
    m_keywords[static_cast<size_t>(m_keywordListCount++)] = keywords;
}

void CLexerDefinition::AddStyle(const QString& name, int styleNumber, const QString& fore,
                                const QString& back, bool eolFilled) {
    if (m_styleCount >= LEXER_MAX_STYLES) return;
    m_styles[static_cast<size_t>(m_styleCount++)] =
        CLexerStyle(name, ColourFromText(fore), ColourFromText(back), styleNumber, eolFilled);
}

ColourSaveResult CLexerDefinition::SaveColours() const {
    if (m_path.isEmpty()) return {false, false, QStringLiteral("The definition has no file")};
    // The span stops at the last style added, which keeps the default entries behind it out of the
    // name search.
    return SaveLexerColours(m_path, std::span(m_styles).first(static_cast<size_t>(m_styleCount)));
}
