#pragma once
// What a screen reader would miss in a window: a labelled field that is not named by its label, and
// a control the keyboard reaches that has no name at all.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace testsupport {

inline QString AccessibleNameOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// A label's text as the name of its field: mnemonic marks, a closing colon and blanks do not count.
inline bool NamedAfter(const QString& name, QString label) {
    label.remove(u'&');
    if (name == label) return true;
    label = label.trimmed();
    if (label.endsWith(u':')) label.chop(1);
    return name == label.trimmed();
}

// One line for each fault, empty when there is none. A combo box reads out its value as its name on
// some platforms, so its own given name is what counts there, and its edit, which takes the focus,
// must carry the label too. Tab bars are named by their tabs; the parts inside a spin box or a combo
// box are the box's own.
inline QStringList UnnamedControls(QWidget& window) {
    QStringList faults;
    const auto describe = [](QWidget* widget) {
        return QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        // A button (a check box) is named by its own text; a label beside it only lends its mnemonic.
        if (!field || label->text().isEmpty() || qobject_cast<QAbstractButton*>(field)) continue;
        auto* combo = qobject_cast<QComboBox*>(field);
        const QString name = combo ? field->accessibleName() : AccessibleNameOf(field);
        // A long prompt may go to the field's description, beside a short name.
        const bool described = !name.isEmpty() && field->accessibleDescription() == label->text();
        if (!NamedAfter(name, label->text()) && !described)
            faults << describe(field) +
                          QStringLiteral(" labelled \"%1\" is named \"%2\"").arg(label->text(), name);
        if (combo && combo->lineEdit() && !NamedAfter(AccessibleNameOf(combo->lineEdit()), label->text()))
            faults << describe(field) + QStringLiteral("'s edit is not named \"%1\"").arg(label->text());
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // A widget that hands its focus on (a display above its list) is never where the keyboard is.
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() ||
            qobject_cast<QTabBar*>(widget) || qobject_cast<QTabWidget*>(widget))
            continue;
        bool part = false;
        for (QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget())
            part = part || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up);
        if (part) continue;
        const QString name =
            qobject_cast<QComboBox*>(widget) ? widget->accessibleName() : AccessibleNameOf(widget);
        if (name.isEmpty() && AccessibleNameOf(widget).isEmpty())
            faults << describe(widget) + QStringLiteral(" has no name");
    }
    return faults;
}

}  // namespace testsupport
