/*
 * Keeps a whole number between 1 and a maximum and shows it in a spin box's line edit. Typing,
 * steps and SetValue each update m_nValue, the value that counts; typing and steps also emit
 * valueEdited, while SetValue stays silent.
 */
#include "options/NumberEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

CNumberEdit::CNumberEdit(int maximum, int maxLength, QWidget* parent)
    : QAbstractSpinBox(parent), m_nMaximum(maximum), m_nMaxLength(maxLength) {
    // The value lives here, not in the base class: typing is handled by the edit rules alone.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAccelerated(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // textEdited fires for the user's edits but not for setText, so Show cannot lead back into
    // OnTextEdited.
    connect(lineEdit(), &QLineEdit::textEdited, this, &CNumberEdit::OnTextEdited);
    Show(m_nValue);
}

QSize CNumberEdit::sizeHint() const {
    // Applies the style's font first, as the width is measured with it.
    ensurePolished();
    // One digit more than the longest value leaves room for the cursor.
    const int width = fontMetrics().horizontalAdvance(QString(m_nMaxLength + 1, u'9'));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(width, lineEdit()->sizeHint().height()), this);
}

void CNumberEdit::SetValue(int value) {
    m_nValue = std::clamp(value, 1, m_nMaximum);
    Show(m_nValue);
}

void CNumberEdit::Show(int value) {
    lineEdit()->setText(QString::number(value));
}

void CNumberEdit::stepBy(int steps) {
    // With a maximum of 10, five steps up from 8 give 10, not 13.
    const int value = std::clamp(m_nValue + steps, 1, m_nMaximum);
    m_nValue = value;
    Show(value);
    lineEdit()->selectAll();
    emit valueEdited(value);
}

QAbstractSpinBox::StepEnabled CNumberEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (m_nValue < m_nMaximum) enabled |= StepUpEnabled;
    if (m_nValue > 1) enabled |= StepDownEnabled;
    return enabled;
}

// Empty input passes as Acceptable, which lets the user clear the box and OnTextEdited turn that
// into 1.
QValidator::State CNumberEdit::validate(QString& input, int&) const {
    const bool digits =
        std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits ? QValidator::Acceptable : QValidator::Invalid;
}

void CNumberEdit::OnTextEdited(const QString& text) {
    // A refused text changes no value, so no signal is sent.
    if (text.size() > m_nMaxLength) {
        Show(m_nValue);
        return;
    }
    // toInt gives 0 for an empty text or one too large for an int, so both end up as 1.
    const int typed = text.toInt();
    if (typed < 1) {
        m_nValue = 1;
        Show(1);
    } else {
        m_nValue = std::min(typed, m_nMaximum);
    }
    emit valueEdited(m_nValue);
}
