#include "text/lexer/LexerDefinition.h"

#include <QStringList>
#include <algorithm>
#include <span>

namespace {

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return 0;
}

int HexByteAt(const QString& text, qsizetype first) {
    const auto digit = [&text](qsizetype i) { return i < text.size() ? HexDigit(text[i]) : 0; };
    return digit(first) * 16 + digit(first + 1);
}

// "#RRGGBB"; the first character is not examined and a digit that is missing or not hexadecimal
// counts 0. An empty text is the window colour.
COLORREF ColourFromText(const QString& text) {
    if (text.isEmpty()) return kWindowColour;
    const COLORREF red = HexByteAt(text, 1);
    const COLORREF green = HexByteAt(text, 3);
    const COLORREF blue = HexByteAt(text, 5);
    return red | (green << 8) | (blue << 16);
}

}  // namespace

CLexerDefinition::CLexerDefinition(bool fromFile) : m_fromFile(fromFile) {}

QString CLexerDefinition::GetKeywords(int index) const {
    if (index < 0 || index >= m_keywordListCount) return {};
    return m_keywords[static_cast<size_t>(index)];
}

CLexerStyle CLexerDefinition::GetStyle(int index) const {
    if (index < 0 || index >= m_styleCount) return {};
    return m_styles[static_cast<size_t>(index)];
}

bool CLexerDefinition::MatchesExtension(const QString& extension) const {
    const QStringList entries = m_extensions.split(u';', Qt::SkipEmptyParts);
    return std::any_of(entries.begin(), entries.end(), [&extension](const QString& entry) {
        return entry.compare(extension, Qt::CaseInsensitive) == 0;
    });
}

void CLexerDefinition::SetStyleFore(int index, COLORREF colour) {
    if (index < 0 || index >= m_styleCount) return;
    m_styles[static_cast<size_t>(index)].foreground = colour;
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
    return SaveLexerColours(m_path, std::span(m_styles).first(static_cast<size_t>(m_styleCount)));
}
