#pragma once
// An edit for a count from 1 to a maximum with its up-down arrows, as the options pages use it for
// the tab width and the number of backup versions. Typing follows the pages' edit rules: digits
// only; a text longer than the allowed length is refused by restoring the stored value; a value
// below 1 (0 or an emptied box) becomes 1 and the box shows "1". A step moves the value within
// 1 to the maximum.
#include <QAbstractSpinBox>

class CNumberEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    CNumberEdit(int maximum, int maxLength, QWidget* parent = nullptr);

    int GetValue() const { return m_nValue; }
    // Stores the value (within 1 to the maximum) and shows it.
    void SetValue(int value);

    void stepBy(int steps) override;
    // Wide enough for the longest value.
    QSize sizeHint() const override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // The user changed the value, by typing or by a step.
    void valueEdited(int value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void OnTextEdited(const QString& text);
    void Show(int value);

    int m_nMaximum;
    int m_nMaxLength;
    int m_nValue = 1;
};
