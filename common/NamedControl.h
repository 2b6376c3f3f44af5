#pragma once
// Dialog controls carry an object name (placement, accessibility checks and tests find them by it)
// and the accessible name their label gives them.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace common {

// A labelled control (check box, radio button, push button) with its object name.
template <typename Control>
Control* MakeNamed(const QString& text, const char* name, QWidget* parent) {
    auto* control = new Control(text, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The name a label's text gives its control, as a screen reader says it: without the mnemonic
// marks and the closing colon.
inline QString LabelName(QString text) {
    text.remove(u'&');
    if (text.endsWith(u':')) text.chop(1);
    return text.trimmed();
}

// Ties a label to its field: the label's mnemonic moves the focus there, and the field carries the
// label as its name. An editable combo box takes the focus in its edit, which a screen reader reads
// on its own, so the edit is named too. Call it once the box is editable.
inline void NameAfterLabel(QLabel& label, QWidget& field) {
    label.setBuddy(&field);
    const QString name = LabelName(label.text());
    field.setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(&field); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
}

// The same for a dialog built elsewhere (the system's page setup, print and font dialogs): every field that
// a label points to and that has no name of its own takes the label's. A button keeps its own text.
inline void NameFieldsAfterTheirLabels(QWidget& dialog) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        if (field && field->accessibleName().isEmpty() && !qobject_cast<QAbstractButton*>(field))
            NameAfterLabel(*label, *field);
    }
    // A field that hands its focus on to a named one (the font dialog's display above its list) is
    // read out under that name.
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        QWidget* proxy = widget->focusProxy();
        if (proxy && widget->accessibleName().isEmpty()) widget->setAccessibleName(proxy->accessibleName());
    }
}

}  // namespace common
