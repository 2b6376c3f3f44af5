#pragma once
// Dialog controls carry an object name: placement, accessibility checks and tests find them by it.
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

}  // namespace common
