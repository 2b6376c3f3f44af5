/*
 * Asks for a line number and keeps it parsed in m_line while the user types, so GetLine has its
 * answer ready at any moment. A key press passes the event filter first, then the field, whose
 * textChanged signal runs OnNumberChanged. The line count appears in the prompt only: the dialog
 * accepts 0 and numbers past the end, and the caller decides what they mean.
 */
#include "search/GotoDialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "common/NamedControl.h"
#include "resources/CommandTable.h"

namespace {
constexpr int kDecimalBase = 10;
constexpr int kUnlimitedLength = std::numeric_limits<int>::max();

// A key that would type something other than digits.
bool TypesNonDigit(const QKeyEvent& key) {
    // Combinations with Ctrl, Alt or Meta pass through, so that shortcuts such as Ctrl+V still
    // reach the field.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    // Keys without printable text, such as the arrows, Backspace and Enter, must get through for
    // editing and for the default button.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return true;
    }
    return false;
}
}  // namespace

CGotoDialog::CGotoDialog(QWidget* parent, int64_t lineCount)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_prompt(QStringLiteral("Line number (1 - %1):").arg(lineCount)) {
    setWindowTitle(QStringLiteral("Go To Line"));
    setWindowIcon(res::CommandIcon(res::ID_GOTO));
    m_promptLabel = new QLabel(m_prompt, this);
    m_numberField = new QLineEdit(this);
    m_numberField->setMaxLength(kUnlimitedLength);
    m_numberField->installEventFilter(this);
    common::NameAfterLabel(*m_promptLabel, *m_numberField);
    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    m_okButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_promptLabel);
    layout->addWidget(m_numberField);
    layout->addWidget(buttons);

    connect(m_numberField, &QLineEdit::textChanged, this, &CGotoDialog::OnNumberChanged);
    // Set after the connection above, so the initial 1 runs through OnNumberChanged like typed
    // text.
    m_numberField->setText(QString::number(m_line));
    m_numberField->setFocus();
}

// Stops at the first character that is not a digit: "12abc" gives 12, while "abc" and an empty
// text give 0.
int32_t CGotoDialog::ParseLeadingDigits(const QString& text) {
    int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * kDecimalBase + (c.unicode() - u'0');
        // Testing after every digit keeps value below the 32-bit maximum before the next
        // multiplication, so the 64-bit sum cannot overflow however long the text is.
        // "99999999999" returns at its tenth digit, when value is 9999999999.
        if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

void CGotoDialog::OnNumberChanged(const QString& text) {
    m_okButton->setEnabled(!text.isEmpty());
    m_line = text.isEmpty() ? 0 : ParseLeadingDigits(text);
}

// The field takes digits only from the keyboard; pasted text counts by its leading digits.
bool CGotoDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_numberField && event->type() == QEvent::KeyPress &&
        TypesNonDigit(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
