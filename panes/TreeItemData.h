#pragma once
// The data block each item of the Project Explorer and the Code Library carries.
#include <QString>
#include <cstdint>

#include "codec/TextEncoding.h"
#include "framework/WorkspaceFiles.h"

// What a project item was opened as; a workspace file may leave it unsaid.
enum TreeItemType : std::int32_t {
    ITEMTYPE_TEXT = CWorkspaceFiles::FILETYPE_TEXT,
    ITEMTYPE_BINARY = CWorkspaceFiles::FILETYPE_BINARY,
    ITEMTYPE_NONE = 2
};

struct TreeItemData {
    // Labels longer than this are cut; paths are kept whole.
    static constexpr int kMaxLabelLength = 99;

    QString szLabel;
    QString szPath;  // empty for a Project Explorer folder
    std::int32_t nEncoding = ENCODING_AUTO;
    std::int32_t nType = ITEMTYPE_TEXT;
    std::int32_t bFolder = 0;

    static TreeItemData Folder(const QString& label);
    static TreeItemData File(const QString& label, const QString& path, std::int32_t type,
                             std::int32_t encoding);
    // The label cut to kMaxLabelLength characters, never inside a surrogate pair.
    static QString FitLabel(const QString& label);
};
