#pragma once
// Small pieces the customise pages share: a control under its label, and the command buttons.
#include <QString>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace customize {

// Adds a label above the control, as the control's buddy and accessible name.
QLabel* AddLabelled(QBoxLayout& layout, const QString& text, QWidget* control);
// A button whose text is also its accessible name.
QPushButton* MakeButton(const QString& text, QWidget* parent);
// Asks a Yes/No question with the question icon; true for Yes.
bool Confirm(const QString& text);
// Tells the user why something was refused.
void Refuse(const QString& text);

}  // namespace customize
