/*
 * Turns the stored filter list into the forms that dialogs and combo boxes need. Each reader calls
 * ReadFileFilters afresh and keeps nothing, so a position is meaningful only while the section
 * stays unchanged.
 */
#include "common/FileFilters.h"

#include "common/Registry.h"

#include <QComboBox>

namespace common {
namespace {
const QString kSection = QStringLiteral("FileFilter");
const QString kAllFiles = QStringLiteral("*.*");
const QString kAllFilesLabel = QStringLiteral("All Files");
}  // namespace

std::vector<FileFilter> ReadFileFilters() {
    const CRegistryManager reg(RegistryRoot::LocalMachine);
    std::vector<FileFilter> filters;
    for (const QString& patterns : reg.EnumValues(kSection)) {
        const QString label = reg.GetProfileString(kSection, patterns);
        if (!label.isEmpty()) filters.push_back({patterns, label});
    }
    return filters;
}

QString BuildFileDialogFilter() {
    QString result;
    // Both texts go in with one arg call, so a "%2" inside a label is not taken for a placeholder.
    for (const FileFilter& f : ReadFileFilters())
        result += QStringLiteral("%1 (%2)|%2|").arg(f.label, f.patterns);
    return result + QStringLiteral("All Files (*.*)|*.*||");
}

// Blanks around a pattern and empty parts are dropped: "*.c; *.*;" gives "*.c *".
QString PatternsToQt(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = p.trimmed();
        out << (trimmed == kAllFiles ? QStringLiteral("*") : trimmed);
    }
    return out.join(u' ');
}

QStringList BuildQtFileDialogFilters() {
    QStringList result;
    for (const FileFilter& f : ReadFileFilters())
        result << QStringLiteral("%1 (%2)").arg(f.label, PatternsToQt(f.patterns));
    result << QStringLiteral("%1 (*)").arg(kAllFilesLabel);
    return result;
}

// In a combo that starts empty, "*.*" takes index 0, so index n holds the filter that
// GetFilterPattern(n) returns.
void FillFileMaskCombo(QComboBox& combo) {
    combo.addItem(kAllFiles);
    for (const FileFilter& f : ReadFileFilters()) combo.addItem(f.patterns);
}

QString GetFilterPattern(int position) {
    const auto filters = ReadFileFilters();
    // With 14 filters, position 14 reads element 13, while 0 and 15 give an empty text.
    if (position < 1 || position > static_cast<int>(filters.size())) return {};
    return filters[static_cast<size_t>(position - 1)].patterns;
}

}  // namespace common
