/*
 * Fills the data blocks of tree items, giving folders no path and cutting labels through FitLabel.
 */
#include "panes/TreeItemData.h"

TreeItemData TreeItemData::Folder(const QString& label) {
    return {FitLabel(label), {}, ENCODING_AUTO, ITEMTYPE_TEXT, 1};
}

TreeItemData TreeItemData::File(const QString& label, const QString& path, std::int32_t type,
                                std::int32_t encoding) {
    return {FitLabel(label), path, encoding, type, 0};
}

QString TreeItemData::FitLabel(const QString& label) {
    if (label.size() <= kMaxLabelLength) return label;
    qsizetype length = kMaxLabelLength;
    // A high surrogate at index 98 would lose its partner, so 98 characters are kept.
    if (label.at(length - 1).isHighSurrogate()) --length;
    return label.left(length);
}
