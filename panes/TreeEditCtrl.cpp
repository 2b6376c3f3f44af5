#include "panes/TreeEditCtrl.h"

CTreeEditCtrl::CTreeEditCtrl(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("LabelEditor"));
    setAccessibleName(QStringLiteral("Label"));
    // Only what the user types counts: the text set when the edit starts is not a change.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_strText = text; });
}
