#include "options/PageControls.h"

#include "common/NamedControl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>

namespace options {

void SetControlId(QWidget& widget, int id) {
    widget.setObjectName(QString::number(id));
}

QCheckBox* AddCheckBox(QFormLayout& layout, const QString& text, int id,
                       const std::function<void()>& clicked) {
    auto* box = new QCheckBox(text);
    SetControlId(*box, id);
    // Its state, not a click: a screen reader toggles a box without one.
    QObject::connect(box, &QCheckBox::toggled, box, [clicked] { clicked(); });
    layout.addRow(box);
    return box;
}

QLabel* BuddyLabel(const QString& text, QWidget* field) {
    auto* label = new QLabel(text);
    // Some fields (a combo box) would otherwise read out their value in place of their name.
    common::NameAfterLabel(*label, *field);
    return label;
}

QLabel* AddLabelled(QFormLayout& layout, const QString& text, QWidget* field, int id) {
    SetControlId(*field, id);
    QLabel* label = BuddyLabel(text, field);
    layout.addRow(label, field);
    return label;
}

void SetTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace options
