#pragma once
// The data block each item of the Project Explorer and the Code Library carries.
#include <QString>
#include <cstdint>

#include "codec/TextEncoding.h"

// What a project item is opened as.
enum TreeItemType : std::int32_t { ITEMTYPE_TEXT = 0, ITEMTYPE_BINARY = 1, ITEMTYPE_NONE = 2 };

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
