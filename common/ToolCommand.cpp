/*
 * Turns a user tool's settings into a program, an argument list and a start folder. The command is
 * taken as it stands; each macro is looked for only in its own place, one in the arguments and the
 * other in the folder.
 */
#include "common/ToolCommand.h"

namespace {
const QString kFileNameMacro = QStringLiteral("$FileName");
const QString kAppDirMacro = QStringLiteral("$AppDir");
constexpr QChar kQuote = u'"';
constexpr QChar kEscape = u'\\';

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString ReplaceMacro(const QString& text, const QString& macro, const QString& value) {
    QString result;
    qsizetype from = 0;
    // The search goes on in the source text behind the last match, so a value that contains the
    // macro itself cannot loop. The macro must not be empty, or from would never advance.
    for (qsizetype at = text.indexOf(macro, from); at >= 0; at = text.indexOf(macro, from)) {
        result += QStringView(text).mid(from, at - from);
        result += value;
        from = at + macro.size();
    }
    result += QStringView(text).mid(from);
    return result;
}
}  // namespace

QStringList SplitArgumentTemplate(const QString& argumentTemplate) {
    QStringList arguments;
    QString current;
    // Set as soon as an argument begins, even while current is still empty: that is how "" yields
    // an empty argument and a run of blanks yields none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < argumentTemplate.size(); ++i) {
        const QChar c = argumentTemplate[i];
        // Has to come before the plain quote test. A backslash before anything else is an ordinary
        // character, so a\b stays a\b while a\"b becomes a"b.
        if (c == kEscape && i + 1 < argumentTemplate.size() && argumentTemplate[i + 1] == kQuote) {
            current += kQuote;
            inArgument = true;
            ++i;
        } else if (c == kQuote) {
            quoted = !quoted;
            inArgument = true;
        } else if (IsBlank(c) && !quoted) {
            if (inArgument) arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // A quote left open runs to the end: "a b without its closing quote gives the one argument a
    // b.
    if (inArgument) arguments << current;
    return arguments;
}

ToolCommand ExpandToolCommand(const QString& command, const QString& argumentTemplate,
                              const QString& folderTemplate, const QString& activePath,
                              const QString& appDir) {
    ToolCommand tool;
    tool.program = command;
    for (const QString& argument : SplitArgumentTemplate(argumentTemplate))
        tool.arguments << ReplaceMacro(argument, kFileNameMacro, activePath);
    tool.folder = ReplaceMacro(folderTemplate, kAppDirMacro, appDir);
    return tool;
}
