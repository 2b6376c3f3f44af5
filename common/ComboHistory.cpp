/*
 * Stores a combo box's list and selection in a settings section and rebuilds them from it. The
 * position of an entry is its value name.
 */
#include "common/ComboHistory.h"

#include "common/Registry.h"

#include <QComboBox>

namespace common {
namespace {
const QString kSelected = QStringLiteral("Selected");
constexpr int kNoSelection = -1;
}  // namespace

void SaveComboHistory(const QComboBox& combo, const QString& section) {
    const CRegistryManager reg;
    for (int i = 0; i < combo.count() && i < kComboHistoryMax; ++i) {
        const QString text = combo.itemText(i);
        if (!text.isEmpty()) reg.WriteProfileString(section, QString::number(i), text);
    }
    reg.WriteProfileInt(section, kSelected, combo.currentIndex());
}

void LoadComboHistory(QComboBox& combo, const QString& section) {
    const CRegistryManager reg;
    combo.clear();
    // This counts the section's values, "Selected" among them, not the entries alone; a number
    // that gives no text is skipped below.
    const auto count = reg.EnumValues(section).size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString text = reg.GetProfileString(section, QString::number(i));
        if (!text.isEmpty()) combo.addItem(text);
    }
    if (count == 0) return;
    const int selected = reg.GetProfileInt(section, kSelected, 0);
    // A stored -1 comes back as the first entry if there is one, while a position outside the
    // list, such as 7 with 3 entries, selects nothing.
    if (selected == kNoSelection) {
        combo.setCurrentIndex(combo.count() > 0 ? 0 : kNoSelection);
        return;
    }
    combo.setCurrentIndex(selected >= 0 && selected < combo.count() ? selected : kNoSelection);
}

}  // namespace common
