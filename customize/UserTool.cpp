/*
 * Converts user tools to and from the byte block they are stored as, one fixed-size record after
 * another. EncodeRecords fills a zeroed array through PutText and PutNumber; DecodeRecords reads
 * the same offsets back through GetText and GetNumber. Damage does not stop the reading: it sets a
 * flag beside the tools that were found.
 */
#include "customize/UserTool.h"

#include <QtEndian>
#include <cstring>

#include "common/Utf8Cut.h"

namespace usertool {
namespace {

// Each offset is the one before plus that field's size: 4 + 128 = 132, 132 + 128 = 260, 260 + 260
// = 520, 520 + 260 = 780, and the mode's 4 bytes complete the 784. The arguments come before the
// command.
constexpr qsizetype kCommandIdOffset = 0;
constexpr qsizetype kTitleOffset = 4;
constexpr qsizetype kArgumentsOffset = 132;
constexpr qsizetype kCommandOffset = 260;
constexpr qsizetype kFolderOffset = 520;
constexpr qsizetype kOutputModeOffset = 780;

void PutText(char* record, qsizetype offset, qsizetype size, const QString& text) {
    // One byte stays for the terminator; the record starts zeroed.
    const QByteArray bytes = common::CutUtf8(text, size - 1);
    std::memcpy(record + offset, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// False when the field holds no terminator; its text is then cut as if it had been stored.
bool GetText(const char* record, qsizetype offset, qsizetype size, QString& text) {
    const char* field = record + offset;
    const void* end = std::memchr(field, 0, static_cast<size_t>(size));
    if (end) {
        text = QString::fromUtf8(field, static_cast<const char*>(end) - field);
        return true;
    }
    const QByteArray bytes(field, size);
    // Of a full 128-byte title at most 127 bytes are kept, fewer if the cut would split a
    // character.
    text = QString::fromUtf8(bytes.left(common::Utf8PrefixLength(bytes, size - 1)));
    return false;
}

// The width written follows the argument's type, so the id and the mode must stay 32-bit members
// to fit their places in the record.
template <typename T>
void PutNumber(char* record, qsizetype offset, T value) {
    qToLittleEndian(value, record + offset);
}

template <typename T>
T GetNumber(const char* record, qsizetype offset) {
    return qFromLittleEndian<T>(record + offset);
}

}  // namespace

const std::vector<QString>& OutputModeNames() {
    static const std::vector<QString> names = {QStringLiteral("DOS Prompt (Docked Window)"),
                                               QStringLiteral("DOS Prompt (New Document)"),
                                               QStringLiteral("Program")};
    return names;
}

QByteArray EncodeRecords(const std::vector<UserTool>& tools) {
    QByteArray bytes(static_cast<qsizetype>(tools.size()) * kRecordSize, '\0');
    char* record = bytes.data();
    for (const UserTool& tool : tools) {
        PutNumber(record, kCommandIdOffset, tool.nCommandId);
        PutText(record, kTitleOffset, kTitleSize, tool.strTitle);
        PutText(record, kArgumentsOffset, kArgumentsSize, tool.strArguments);
        PutText(record, kCommandOffset, kCommandSize, tool.strCommand);
        PutText(record, kFolderOffset, kFolderSize, tool.strInitialFolder);
        PutNumber(record, kOutputModeOffset, tool.nOutputMode);
        record += kRecordSize;
    }
    return bytes;
}

DecodedTools DecodeRecords(const QByteArray& bytes) {
    DecodedTools decoded;
    decoded.damaged = bytes.size() % kRecordSize != 0;
    // 1600 bytes give two records, ending at byte 1568; the 32 bytes left over set the damaged
    // flag and are not read.
    for (qsizetype at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        const char* record = bytes.constData() + at;
        UserTool tool;
        tool.nCommandId = GetNumber<std::uint32_t>(record, kCommandIdOffset);
        bool whole = GetText(record, kTitleOffset, kTitleSize, tool.strTitle);
        // &= does not short-circuit, so the later fields are still read after one without a
        // terminator.
        whole &= GetText(record, kArgumentsOffset, kArgumentsSize, tool.strArguments);
        whole &= GetText(record, kCommandOffset, kCommandSize, tool.strCommand);
        whole &= GetText(record, kFolderOffset, kFolderSize, tool.strInitialFolder);
        tool.nOutputMode = GetNumber<std::int32_t>(record, kOutputModeOffset);
        decoded.damaged |= !whole;
        decoded.tools.push_back(std::move(tool));
    }
    return decoded;
}

}  // namespace usertool
