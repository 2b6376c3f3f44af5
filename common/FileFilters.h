#pragma once
// File-dialog filters from the machine section "FileFilter": one value per filter, the name its
// patterns separated by ';', the data its label. Values with an empty label are no filter. Every
// reader walks the filters in one order (sorted by value name), so position n means the same filter
// everywhere.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QComboBox;

namespace common {

struct FileFilter {
    QString patterns;  // "*.c;*.h"
    QString label;     // "Source Files"
};

std::vector<FileFilter> ReadFileFilters();
// "Label (p;q)|p;q|...All Files (*.*)|*.*||", the stored form other parts may show or parse.
QString BuildFileDialogFilter();
// The same filters for a Qt file dialog: "Label (p q)", ending with every file.
QStringList BuildQtFileDialogFilters();
// "*.c;*.h" as Qt patterns: "*.c *.h"; "*.*" means every file.
QString PatternsToQt(const QString& patterns);
// Appends "*.*" and then every filter's patterns.
void FillFileMaskCombo(QComboBox& combo);
// The patterns of the filter at a position counted from 1; empty when there is none.
QString GetFilterPattern(int position);

}  // namespace common
