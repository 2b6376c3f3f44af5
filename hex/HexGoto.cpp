/*
 * Asks for a byte offset in hex or decimal and accepts it only if it lies inside the file. The
 * number lives in m_nOffset and the edit box is one rendering of it: valid typing updates the
 * number, and a change of base writes the number back in the new notation. m_bShowing separates
 * those two directions. Since m_nOffset keeps its last valid value while the box holds bad text,
 * accept checks both the number and the text.
 */
#include "hex/HexGoto.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

#include "common/Registry.h"
#include "hex/HexText.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"

namespace {

const QString kSection = QStringLiteral("HexGoto");
const QString kHexValue = QStringLiteral("Hex");
constexpr const char* kInvalidHex = "Invalid hex digit";
constexpr const char* kInvalidDecimal = "Invalid decimal digit. Numeric only.";
constexpr const char* kTooLarge = "Selected offset larger than file length.";
constexpr int kUnlimitedLength = std::numeric_limits<int>::max();

void PlainMessage(const char* text) {
    platform::MessageBox(text, nullptr, platform::MB_OK);
}

// Offsets reach 4 GiB - 1: shown unsigned, so the dialog always accepts its own text.
QString FormatNumber(std::uint32_t value, bool hex) {
    return hex ? QString::number(value, 16).toUpper() : QString::number(value);
}

}  // namespace

CHexGoto::CHexGoto(QWidget* parent, std::uint32_t offset, std::uint32_t length)
    : QDialog(parent), m_nOffset(offset), m_nLength(length) {
    setWindowTitle(QStringLiteral("Hex Goto"));
    setWindowIcon(res::CommandIcon(res::ID_GOTO));
    BuildControls();
    // The base used last is restored; with nothing stored it is decimal.
    m_bHex = common::CRegistryManager().GetProfileInt(kSection, kHexValue, 0) != 0;
    (m_bHex ? m_btnHex : m_btnDecimal)->setChecked(true);
    ShowOffset();
    ShowLength();
    m_edit->setFocus();
    // With the old offset selected, typing replaces it.
    m_edit->selectAll();
}

void CHexGoto::BuildControls() {
    m_btnHex = new QRadioButton(QStringLiteral("Hex"), this);
    m_btnHex->setObjectName(QStringLiteral("hex"));
    m_btnDecimal = new QRadioButton(QStringLiteral("Decimal"), this);
    m_btnDecimal->setObjectName(QStringLiteral("decimal"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("offset"));
    m_edit->setAccessibleName(QStringLiteral("Offset"));
    // QLineEdit normally stops at 32767 characters; here the text is left whole and judged by the
    // checks instead.
    m_edit->setMaxLength(kUnlimitedLength);
    m_staticLength = new QLabel(this);
    m_staticLength->setObjectName(QStringLiteral("length"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_btnHex, 0, 0);
    grid->addWidget(m_btnDecimal, 0, 1);
    grid->addWidget(m_edit, 1, 0, 1, 2);
    grid->addWidget(m_staticLength, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);

    connect(buttons, &QDialogButtonBox::accepted, this, &CHexGoto::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The base follows the buttons' state, not clicks: a screen reader toggles a button without one.
    for (QRadioButton* button : {m_btnHex, m_btnDecimal}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // Switching base signals both buttons; only the one turned on redraws. With 255 in
            // m_nOffset, going to Hex shows FF, and the file length changes notation with it.
            if (!on) return;
            m_bHex = m_btnHex->isChecked();
            ShowLength();
            ShowOffset();
        });
    }
    connect(m_edit, &QLineEdit::textChanged, this, &CHexGoto::OnTextChanged);
}

void CHexGoto::ShowOffset() {
    // setText emits textChanged before it returns. The flag makes OnTextChanged ignore that, so
    // the dialog's own text is not parsed as if typed.
    m_bShowing = true;
    m_edit->setText(FormatNumber(m_nOffset, m_bHex));
    m_bShowing = false;
}

void CHexGoto::ShowLength() {
    m_staticLength->setText(QStringLiteral("File Length: %1").arg(FormatNumber(m_nLength, m_bHex)));
}

// Empty text passes here and in IsDecimalText, so clearing the box to type a new number brings up
// no message.
bool CHexGoto::IsHexText(const QString& text) {
    for (QChar c : text) {
        const bool digit = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
        if (!digit) return false;
    }
    return true;
}

bool CHexGoto::IsDecimalText(const QString& text) {
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

std::uint32_t CHexGoto::DecimalTextToNumber(const QString& text) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        // Capping at each digit keeps the 64-bit product from overflowing however long the text
        // is. 5000000000 becomes 4294967295, which no 32-bit length exceeds, so accept refuses it
        // as too large instead of jumping to a wrapped offset.
        value = std::min(kMax, value * 10 + static_cast<std::uint64_t>(c.unicode() - u'0'));
    }
    return static_cast<std::uint32_t>(value);
}

bool CHexGoto::CheckText(const QString& text) const {
    const bool valid = m_bHex ? IsHexText(text) : IsDecimalText(text);
    if (!valid) PlainMessage(m_bHex ? kInvalidHex : kInvalidDecimal);
    return valid;
}

void CHexGoto::OnTextChanged(const QString& text) {
    // Bad text is reported as soon as it appears but stays in the box, and m_nOffset keeps its
    // previous value. In decimal, typing 12 and then x leaves 12; switching to Hex then replaces
    // the text with C.
    if (m_bShowing || !CheckText(text)) return;
    m_nOffset = m_bHex ? HexTextToNumber(text.toStdString()) : DecimalTextToNumber(text);
}

void CHexGoto::accept() {
    // The base is stored before the checks, so it is remembered even when the offset is refused;
    // Cancel stores nothing.
    common::CRegistryManager().WriteProfileInt(kSection, kHexValue, m_bHex ? 1 : 0);
    // The last valid offset is the length minus one: for 256 bytes, 255 passes and 256 is refused.
    // An empty file refuses every offset.
    if (m_nOffset >= m_nLength) {
        PlainMessage(kTooLarge);
        return;
    }
    // The text is checked again because m_nOffset may be older than what the box shows; without
    // this, OK would jump to the previous number despite invalid text.
    if (CheckText(m_edit->text())) QDialog::accept();
}
