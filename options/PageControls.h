#pragma once
// Small helpers the option pages build their controls with. Every control keeps its dialog id as
// its object name; a field gets its label as buddy, which is also its accessible name.
#include <QString>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QFormLayout;
class QLabel;
class QWidget;

namespace options {

void SetControlId(QWidget& widget, int id);
// A check box row; clicked runs on every click.
QCheckBox* AddCheckBox(QFormLayout& layout, const QString& text, int id,
                       const std::function<void()>& clicked);
// A row of a label and the field it names; returns the label.
QLabel* AddLabelled(QFormLayout& layout, const QString& text, QWidget* field, int id);
// A label that names the field; its text without '&' and the closing colon becomes the field's
// accessible name.
QLabel* BuddyLabel(const QString& text, QWidget* field);
// The widgets take the keyboard focus in this order.
void SetTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace options
