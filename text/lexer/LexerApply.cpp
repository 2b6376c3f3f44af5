/*
 * Turns a lexer definition into a series of messages to the component. ApplyLexerDefinition resets
 * the styling and then runs the same steps as ShareLexerDefinition, while ApplyLexerColours sends
 * just the part that leaves the lexer alone. LexicalSignature gives callers a text to compare when
 * choosing between a full application and a colour change. The component itself holds the
 * resulting state, so the order of the messages matters.
 */
#include "text/lexer/LexerApply.h"

#include <Qsci/qsciscintillabase.h>

#include <QStringList>

namespace {

constexpr int kStyleBraceLight = 34;
constexpr int kStyleBraceBad = 35;
constexpr int kLastStyleNumber = 255;

using Sci = QsciScintillaBase;

void Send(QsciScintillaBase& editor, unsigned int message, unsigned long wParam, long lParam = 0) {
    editor.SendScintilla(message, wParam, lParam);
}

void SetProperty(QsciScintillaBase& editor, const char* name, const char* value) {
    editor.SendScintilla(Sci::SCI_SETPROPERTY, name, value);
}

// Both callers run this before ApplyStyles, so a definition with a style numbered 34 or 35
// overrides the brace colours set here. The indent equals the tab width.
void ApplyBracesAndTabs(QsciScintillaBase& editor, const LexerApplySettings& settings) {
    Send(editor, Sci::SCI_STYLESETFORE, kStyleBraceBad, static_cast<long>(settings.braceBadColour));
    Send(editor, Sci::SCI_STYLESETFORE, kStyleBraceLight, static_cast<long>(settings.braceHighlight));
    Send(editor, Sci::SCI_STYLESETBOLD, kStyleBraceLight, 1);
    Send(editor, Sci::SCI_SETUSETABS, settings.tabAsSpaces ? 0 : 1);
    Send(editor, Sci::SCI_SETINDENTATIONGUIDES, settings.tabGuides ? 1 : 0);
    Send(editor, Sci::SCI_SETTABWIDTH, static_cast<unsigned long>(settings.tabWidth));
    Send(editor, Sci::SCI_SETINDENT, static_cast<unsigned long>(settings.tabWidth));
}

// A new lexer starts with its own empty property set, so folding is set after the lexer.
void ApplyFolding(QsciScintillaBase& editor, bool enabled) {
    SetProperty(editor, "fold.compact", "1");
    // Nothing is sent to turn folding off: the lexer just set has no "fold" property yet, and
    // leaving it unset is enough.
    if (!enabled) return;
    SetProperty(editor, "fold", "1");
    SetProperty(editor, "fold.html", "1");
    SetProperty(editor, "fold.html.preprocessor", "1");
}

void ApplyStyles(QsciScintillaBase& editor, const CLexerDefinition& definition) {
    for (int i = 0; i < definition.GetStyleCount(); ++i) {
        const CLexerStyle style = definition.GetStyle(i);
        // An entry out of range is skipped by itself; the styles after it are still applied.
        if (style.styleNumber < 0 || style.styleNumber > kLastStyleNumber) continue;
        const auto number = static_cast<unsigned long>(style.styleNumber);
        Send(editor, Sci::SCI_STYLESETFORE, number, static_cast<long>(style.foreground));
        Send(editor, Sci::SCI_STYLESETBACK, number, static_cast<long>(style.background));
        Send(editor, Sci::SCI_STYLESETEOLFILLED, number, style.eolFilled ? 1 : 0);
    }
}

void ApplyKeywords(QsciScintillaBase& editor, const CLexerDefinition& definition) {
    for (int i = 0; i < definition.GetKeywordListCount(); ++i) {
        const QByteArray words = definition.GetKeywords(i).toUtf8();
        editor.SendScintilla(Sci::SCI_SETKEYWORDS, static_cast<uintptr_t>(i), words.constData());
    }
}

}  // namespace

// Tab settings and colours are left out because they can change without a new lexer. A lexer "cpp"
// with folding on and one list "int char" gives three lines: cpp, 1, int char.
QString LexicalSignature(const CLexerDefinition& definition, const LexerApplySettings& settings) {
    QStringList parts = {definition.GetLexer(),
                         settings.codeFolding ? QStringLiteral("1") : QStringLiteral("0")};
    for (int i = 0; i < definition.GetKeywordListCount(); ++i) parts << definition.GetKeywords(i);
    return parts.join(u'\n');
}

QByteArray CurrentLexerName(QsciScintillaBase& editor) {
    const long length = editor.SendScintilla(Sci::SCI_GETLEXERLANGUAGE, 0UL, static_cast<void*>(nullptr));
    // The reported length leaves out the terminating NUL, so the buffer has one byte more and
    // loses it afterwards: "cpp" reports 3, needs 4 and is cut back to 3.
    QByteArray name(static_cast<qsizetype>(length) + 1, '\0');
    editor.SendScintilla(Sci::SCI_GETLEXERLANGUAGE, 0UL, static_cast<void*>(name.data()));
    name.truncate(length);
    return name;
}

void ApplyLexerColours(QsciScintillaBase& editor, const CLexerDefinition& definition,
                       const LexerApplySettings& settings) {
    ApplyBracesAndTabs(editor, settings);
    ApplyStyles(editor, definition);
}

void ApplyLexerDefinition(QsciScintillaBase& editor, const CLexerDefinition& definition,
                          const LexerApplySettings& settings, bool neverStyled) {
    if (!neverStyled) Send(editor, Sci::SCI_CLEARDOCUMENTSTYLE, 0);
    // Clearing marks the text as styled to its end; the lexer starts again from the top, as the
    // text is shown, even when the definition names the lexer already in use.
    Send(editor, Sci::SCI_STARTSTYLING, 0);
    ShareLexerDefinition(editor, definition, settings);
}

void ShareLexerDefinition(QsciScintillaBase& editor, const CLexerDefinition& definition,
                          const LexerApplySettings& settings) {
    ApplyBracesAndTabs(editor, settings);
    const QByteArray lexer = definition.GetLexer().toUtf8();
    // The lexer has to be in place before the folding properties and keyword lists, which go to
    // whichever lexer is current; sent earlier, they would be lost with the old one.
    editor.SendScintilla(Sci::SCI_SETLEXERLANGUAGE, static_cast<uintptr_t>(0), lexer.constData());
    ApplyFolding(editor, settings.codeFolding);
    ApplyStyles(editor, definition);
    ApplyKeywords(editor, definition);
}
