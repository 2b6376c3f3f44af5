#pragma once
// Applies a lexer definition to an editing component: tab and brace settings, the lexer, folding
// properties, style colours and keyword lists. The component styles the text on demand as it is
// shown, so even a very large document is not styled through before it appears.
#include "text/lexer/LexerDefinition.h"

class QsciScintillaBase;

// The editor settings the application of a definition reads (fields of ViewSettings).
struct LexerApplySettings {
    COLORREF braceBadColour = 0x0000FF;
    COLORREF braceHighlight = 0x0000FF;
    bool tabAsSpaces = false;
    bool tabGuides = false;
    int tabWidth = 4;
    bool codeFolding = false;
};

// Style numbers outside 0 to 255 are never sent: the component would grow its style table to match.
// The document's styling and fold levels are cleared and built again by the new lexer; a document
// never styled yet (one just loaded) has none to clear, which on a large one saves a pass over it.
void ApplyLexerDefinition(QsciScintillaBase& editor, const CLexerDefinition& definition,
                          const LexerApplySettings& settings, bool neverStyled = false);
// The same for an editor that joins a document another editor shows (the second pane of a split):
// the lexer, its properties and the colours, leaving the styling and folds the other one shows.
void ShareLexerDefinition(QsciScintillaBase& editor, const CLexerDefinition& definition,
                          const LexerApplySettings& settings);
// What decides how the text is divided into styles: the lexer, its keyword lists and folding. Two
// definitions with the same signature differ at most in their colours.
QString LexicalSignature(const CLexerDefinition& definition, const LexerApplySettings& settings);
// The name of the lexer the editor runs ("null" when it runs none).
QByteArray CurrentLexerName(QsciScintillaBase& editor);
// Applies a definition whose signature the editor already has: brace and tab settings and style
// colours only. The text keeps the styles it has; the component repaints what is on screen, so no
// text off screen is styled again.
void ApplyLexerColours(QsciScintillaBase& editor, const CLexerDefinition& definition,
                       const LexerApplySettings& settings);
