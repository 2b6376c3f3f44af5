/*
 * Shows one template for editing and decides whether its text may be changed in the box. SetCode
 * turns the bytes into the shown text and settles m_bCodeEditable and m_bCrLf, on which GetCode
 * and IsCodeChanged then depend. The constructor has to call it once the text box exists and
 * before the layout is complete, because the note is added only for text that cannot be edited.
 * OnNameChanged runs on each change of the name box, keeps the last accepted name in m_strName and
 * sets the OK button from it.
 */
#include "panes/TemplateManager.h"

#include "panes/TemplateFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUtf8StringView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kDialogWidth = 480;
constexpr int kDialogHeight = 360;
constexpr const char* kKeptNote =
    "This text cannot be edited here and is kept as it is: it is not UTF-8 text, mixes line ends, "
    "holds a NUL byte or is longer than 250000 bytes.";

// Line ends the box keeps: none but LF, or none but CR LF (shown as LF and given back as CR LF).
enum class LineEnds { Lf, CrLf, Other };

// Compares three counts. Two lines ending in CR LF give 2, 2 and 2, so CrLf; one CR LF and one
// bare LF give 1, 1 and 2, so Other. Text without a CR, empty text included, is Lf.
LineEnds LineEndsOf(const QByteArray& code) {
    if (!code.contains('\r')) return LineEnds::Lf;
    const qsizetype crlf = code.count("\r\n");
    return crlf == code.count('\r') && crlf == code.count('\n') ? LineEnds::CrLf : LineEnds::Other;
}

QFont CodeFont() {
    QFont font(QString::fromLatin1(CTemplateManager::kFontFace));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(CTemplateManager::kFontPixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

CTemplateManager::CTemplateManager(const QString& name, const QByteArray& code, QWidget* parent,
                                   bool codeWhole)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TemplateManager"));
    setWindowTitle(QStringLiteral("Template Manager"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/scrivora.svg")));
    const QFont font = CodeFont();

    auto* nameLabel = new QLabel(QStringLiteral("Name :"), this);
    m_pNameEdit = new QLineEdit(this);
    m_pNameEdit->setObjectName(QStringLiteral("TemplateName"));
    m_pNameEdit->setFont(font);
    nameLabel->setBuddy(m_pNameEdit);
    m_pNameEdit->setAccessibleName(QStringLiteral("Name"));

    auto* codeLabel = new QLabel(QStringLiteral("Code : "), this);
    m_pCodeEdit = new QPlainTextEdit(this);
    m_pCodeEdit->setObjectName(QStringLiteral("TemplateCode"));
    m_pCodeEdit->setFont(font);
    m_pCodeEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pCodeEdit->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * kTabStopCharacters);
    codeLabel->setBuddy(m_pCodeEdit);
    m_pCodeEdit->setAccessibleName(QStringLiteral("Code"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOkButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_pNameEdit);
    layout->addWidget(codeLabel);
    layout->addWidget(m_pCodeEdit, 1);
    SetCode(code, codeWhole);
    if (!m_bCodeEditable) {
        auto* note = new QLabel(QString::fromLatin1(kKeptNote), this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addWidget(buttons);
    resize(kDialogWidth, kDialogHeight);

    connect(m_pNameEdit, &QLineEdit::textChanged, this, &CTemplateManager::OnNameChanged);
    m_pNameEdit->setText(name);
    // Setting an empty name in the still empty box emits no textChanged, so this direct call is
    // what disables OK then.
    OnNameChanged(name);
}

void CTemplateManager::SetCode(const QByteArray& code, bool codeWhole) {
    m_code = code;
    const LineEnds ends = LineEndsOf(code);
    m_bCrLf = ends == LineEnds::CrLf;
    m_strShownCode = QString::fromUtf8(code);
    if (m_bCrLf) m_strShownCode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // m_strShownCode stays as the baseline that IsCodeChanged compares with.
    m_pCodeEdit->setPlainText(m_strShownCode);
    // The last test catches characters the box alters, such as a no-break space, which toPlainText
    // gives back as a plain one.
    m_bCodeEditable = codeWhole && ends != LineEnds::Other && QUtf8StringView(code).isValidUtf8() &&
                      m_pCodeEdit->toPlainText() == m_strShownCode;
    m_pCodeEdit->setReadOnly(!m_bCodeEditable);
}

// A character that cannot be in a name puts the last accepted name back, pasted text included.
void CTemplateManager::OnNameChanged(const QString& text) {
    if (std::any_of(text.begin(), text.end(), CTemplateFolder::IsForbiddenCharacter)) {
        // Without the blocker, setText would call this function again from within itself.
        const QSignalBlocker blocker(m_pNameEdit);
        m_pNameEdit->setText(m_strName);
        QApplication::beep();
    } else {
        m_strName = text;
    }
    // Tests the kept name, which is what the box shows after a refusal. An empty name or ".." is
    // kept while typing but leaves OK disabled.
    m_pOkButton->setEnabled(CTemplateFolder::IsValidName(m_strName));
}

QByteArray CTemplateManager::GetCode() const {
    if (!m_bCodeEditable) return m_code;
    QString text = m_pCodeEdit->toPlainText();
    // Every CR LF was shown as LF, so each LF, newly typed ones included, becomes CR LF again.
    if (m_bCrLf) text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toUtf8();
}

bool CTemplateManager::IsCodeChanged() const {
    // Compares texts, so an edit that was undone counts as no change.
    return m_bCodeEditable && m_pCodeEdit->toPlainText() != m_strShownCode;
}
