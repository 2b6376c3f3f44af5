#pragma once
// The part of the editor settings that applying a lexer definition needs.
#include "text/document/ViewSettings.h"
#include "text/lexer/LexerApply.h"

inline LexerApplySettings ToLexerSettings(const ViewSettings& settings) {
    LexerApplySettings apply;
    apply.braceBadColour = settings.BraceBadColour;
    apply.braceHighlight = settings.BraceHighlight;
    apply.tabAsSpaces = settings.TabAsSpaces != 0;
    apply.tabGuides = settings.TabGuides != 0;
    apply.tabWidth = settings.TabWidth;
    apply.codeFolding = settings.CodeFolding != 0;
    return apply;
}
