#pragma once
// Combo-box histories in a user section of their own: values "0" to "49" hold the entries from the
// top, "Selected" the selected position (-1 for none).
#include <QString>

class QComboBox;

namespace common {

inline constexpr int kComboHistoryMax = 50;

// Writes over the values it writes and deletes nothing.
void SaveComboHistory(const QComboBox& combo, const QString& section);
// Replaces the combo's list with the section's history.
void LoadComboHistory(QComboBox& combo, const QString& section);

}  // namespace common
