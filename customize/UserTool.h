#pragma once
// A user tool: the program it runs, its arguments, the folder it starts in and where its output
// goes. Stored as a record of 784 bytes: command id (4), title (128), arguments (128), command
// (260), initial folder (260), output mode (4); numbers little-endian, text fields NUL-terminated
// UTF-8 cut on a character boundary.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

enum ToolOutputMode : std::int32_t {
    TOOL_OUTPUT_DOCKED_WINDOW = 0,  // "DOS Prompt (Docked Window)": into "Tool Results"
    TOOL_OUTPUT_NEW_DOCUMENT = 1,   // "DOS Prompt (New Document)": into a new text document
    TOOL_OUTPUT_PROGRAM = 2,        // "Program": started on its own, or opened by the desktop
};

struct UserTool {
    std::uint32_t nCommandId = 0;
    QString strTitle;
    QString strArguments = QStringLiteral("$FileName");
    QString strCommand;
    QString strInitialFolder = QStringLiteral("$AppDir");
    std::int32_t nOutputMode = TOOL_OUTPUT_PROGRAM;

    bool operator==(const UserTool&) const = default;
};

namespace usertool {

inline constexpr qsizetype kRecordSize = 784;
inline constexpr qsizetype kTitleSize = 128;
inline constexpr qsizetype kArgumentsSize = 128;
inline constexpr qsizetype kCommandSize = 260;
inline constexpr qsizetype kFolderSize = 260;

// The names under which the tools page offers the output modes, in mode order.
const std::vector<QString>& OutputModeNames();

QByteArray EncodeRecords(const std::vector<UserTool>& tools);

struct DecodedTools {
    std::vector<UserTool> tools;
    // A length that is not a whole number of records, or a text field without its terminator.
    bool damaged = false;
};
// Reads every whole record; a field that fills its size is cut as a stored one would be.
DecodedTools DecodeRecords(const QByteArray& bytes);

}  // namespace usertool
