#pragma once
// "Go To Line": asks for a line number between 1 and the document's line count.
#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class CGotoDialog : public QDialog {
    Q_OBJECT

public:
    CGotoDialog(QWidget* parent, int64_t lineCount);

    // The number typed, counted from 1: 0 while the field is empty. A number too large for 32 bits
    // saturates, so it still means "past the last line".
    int32_t GetLine() const { return m_line; }

    static int32_t ParseLeadingDigits(const QString& text);

private:
    void OnNumberChanged(const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_prompt;
    int32_t m_line = 1;
    QLabel* m_promptLabel = nullptr;
    QLineEdit* m_numberField = nullptr;
    QPushButton* m_okButton = nullptr;
};
