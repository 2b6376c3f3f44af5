#pragma once
// The "Template Manager" dialog: a template's name and text. The name is kept to what can name one
// entry of the template folder (a character that cannot be in it is refused with a beep), and OK
// is enabled only while the name is a valid one. A text that the box cannot hold byte for byte (not
// UTF-8, line ends the box would change, or only part of the template) is shown read-only and
// kept as it came.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CTemplateManager : public QDialog {
    Q_OBJECT
public:
    // Face and pixel height of both boxes.
    static constexpr const char* kFontFace = "Courier New";
    static constexpr int kFontPixelHeight = 15;
    // Tab stops of the text box, in characters.
    static constexpr int kTabStopCharacters = 4;

    // codeWhole: the code is all of the template (false for a template read only in part, whose
    // text is then kept as it is).
    CTemplateManager(const QString& name, const QByteArray& code, QWidget* parent = nullptr,
                     bool codeWhole = true);

    // After OK: the name, and the text's bytes.
    QString GetName() const { return m_strName; }
    QByteArray GetCode() const;
    // Whether the text can be edited here (otherwise GetCode gives back the bytes it was given).
    bool IsCodeEditable() const { return m_bCodeEditable; }
    bool IsCodeChanged() const;

    QLineEdit* GetNameEdit() const { return m_pNameEdit; }
    QPlainTextEdit* GetCodeEdit() const { return m_pCodeEdit; }
    QPushButton* GetOkButton() const { return m_pOkButton; }

private:
    void OnNameChanged(const QString& text);
    void SetCode(const QByteArray& code, bool codeWhole);

    QLineEdit* m_pNameEdit = nullptr;
    QPlainTextEdit* m_pCodeEdit = nullptr;
    QPushButton* m_pOkButton = nullptr;
    QString m_strName;
    QByteArray m_code;
    QString m_strShownCode;
    bool m_bCodeEditable = true;
    bool m_bCrLf = false;
};
