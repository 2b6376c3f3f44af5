#pragma once
// "Hex Goto": asks for a byte offset in hexadecimal or decimal and checks it against the data's
// length. The choice of base is kept in "HexGoto" \ "Hex".
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CHexGoto : public QDialog {
    Q_OBJECT
public:
    CHexGoto(QWidget* parent, std::uint32_t offset, std::uint32_t length);

    std::uint32_t GetOffset() const { return m_nOffset; }
    bool IsHex() const { return m_bHex; }

    QLineEdit* OffsetEdit() const { return m_edit; }
    QLabel* LengthLabel() const { return m_staticLength; }
    QRadioButton* HexButton() const { return m_btnHex; }
    QRadioButton* DecimalButton() const { return m_btnDecimal; }

    // Whole-number readings of the edit's text.
    static bool IsHexText(const QString& text);
    static bool IsDecimalText(const QString& text);
    // Digits as an unsigned number; a value above 4294967295 becomes 4294967295.
    static std::uint32_t DecimalTextToNumber(const QString& text);

    void accept() override;

private:
    void BuildControls();
    void ShowOffset();
    void ShowLength();
    void OnTextChanged(const QString& text);
    // Checks the text in the current base; shows the base's message when it fails.
    bool CheckText(const QString& text) const;

    bool m_bHex = false;
    std::uint32_t m_nOffset;
    std::uint32_t m_nLength;
    QRadioButton* m_btnHex = nullptr;
    QRadioButton* m_btnDecimal = nullptr;
    QLineEdit* m_edit = nullptr;
    QLabel* m_staticLength = nullptr;
    bool m_bShowing = false;
};
