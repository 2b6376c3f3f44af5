#pragma once
// Dialog controls carry an object name (placement, accessibility checks and tests find them by it)
// and the accessible name their label gives them.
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

}  // namespace common
