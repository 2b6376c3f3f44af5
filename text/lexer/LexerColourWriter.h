#pragma once
// Writes the colours of a lexer definition back into its *.config file. Only the values of the
// HEXFORE, HEXBACK and EOLFILLED attributes of PROPERTIES/COLOURS/COLOUR elements change; every
// other byte of the file (attribute order, quotes, white space, comments) stays as it was. A file
// whose bytes would not change is not written; a write goes through the one save path, so a failure
// leaves the old file as it was.
#include <QString>
#include <span>

#include "text/lexer/LexerStyle.h"

struct ColourSaveResult {
    bool ok = false;
    bool written = false;  // false also when the file already held these colours
    QString error;         // why it failed, for messages

    explicit operator bool() const { return ok; }
};

// Each COLOUR element takes the colours of the first style whose name is the element's text.
ColourSaveResult SaveLexerColours(const QString& path, std::span<const CLexerStyle> styles);
