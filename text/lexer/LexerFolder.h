#pragma once
// Where the lexer definitions live. The program ships its own set; at first start it is copied
// into the user's data folder, because the Syntax Coloring page rewrites the files.
#include <QString>

// The folder the shipped definitions were installed to (beside the program in the build tree, or
// under the installation's data folder); empty when neither exists.
QString FindShippedLexerFolder();

// The folder to load for the stored "Settings" \ "ConfigPath" value. An empty value copies the
// shipped definitions into "lexers" in the data folder, keeping any file already there, and names
// that folder (the caller stores it as "ConfigPath"); a relative value is taken inside the data
// folder; an absolute one is used as it is.
QString ResolveLexerFolder(const QString& configPath);
// As above with the user's data folder and the shipped folder given.
QString ResolveLexerFolder(const QString& configPath, const QString& dataFolder,
                           const QString& shippedFolder);
