#include "common/SmartComboBox.h"

#include "common/TypeAhead.h"

CSmartComboBox::CSmartComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Completion is the type-ahead's; the list is the caller's.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    new CTypeAhead(this);
}
