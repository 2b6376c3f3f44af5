#pragma once
// What a user tool runs: a program, its arguments one by one and the folder it starts in. The
// argument template is split into arguments before the macros are replaced, so a macro's value
// (a path with blanks or quotes) never adds or splits an argument, and no shell sees it.
#include <QString>
#include <QStringList>

struct ToolCommand {
    QString program;
    QStringList arguments;
    // Empty: the child starts in the program's current folder.
    QString folder;
};

// Splits at blanks outside double quotes; the quotes group and are dropped, "" is an empty
// argument and \" a literal quote.
QStringList SplitArgumentTemplate(const QString& argumentTemplate);

// "$FileName" in the arguments becomes the active document's path (an empty argument when there is
// none), "$AppDir" in the folder the program's current folder; both with exact letter case, and a
// replaced value is never scanned again.
ToolCommand ExpandToolCommand(const QString& command, const QString& argumentTemplate,
                              const QString& folderTemplate, const QString& activePath,
                              const QString& appDir);
