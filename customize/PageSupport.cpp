/*
 * Builds labelled controls and buttons with accessible names for the customise pages, and shows
 * their questions and warnings in platform message boxes.
 */
#include "customize/PageSupport.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/NamedControl.h"
#include "platform/MessageBox.h"

namespace customize {

// The label gets the control's parent, so the control must already have its own. In a vertical
// layout the order of adding puts the label on top.
QLabel* AddLabelled(QBoxLayout& layout, const QString& text, QWidget* control) {
    auto* label = new QLabel(text, control->parentWidget());
    common::NameAfterLabel(*label, *control);
    // A control built around an edit of its own (the key field) has that edit read out: it is named too.
    for (QLineEdit* edit : control->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (edit->accessibleName().isEmpty()) edit->setAccessibleName(control->accessibleName());
    layout.addWidget(label);
    layout.addWidget(control);
    return label;
}

QPushButton* MakeButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(common::LabelName(text));
    // In a dialog, an auto-default button could be clicked by Enter while it has the focus.
    button->setAutoDefault(false);
    return button;
}

// Anything but Yes counts as No.
bool Confirm(const QString& text) {
    return platform::MessageBox(text.toStdString(), nullptr,
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

void Refuse(const QString& text) {
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace customize
