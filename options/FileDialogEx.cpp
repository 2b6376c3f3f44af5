/*
 * Extends Qt's own file dialog with extra rows: view, encoding and a read-only box for opening,
 * encoding and line ending for saving. Each list's handler copies the chosen index into a member,
 * so the lists must keep the order of the constants they stand for. accept() checks the names
 * first and returns without closing when one fails. On acceptance done() stores the file type,
 * which SelectStartingFileType reads back for the next dialog.
 */
#include "options/FileDialogEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <iterator>

#include "codec/TextEncoding.h"
#include "common/DialogDefaults.h"
#include "common/FileFilters.h"
#include "common/NamedControl.h"
#include "common/Registry.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kFilterIndex = QStringLiteral("FilterIndex");

// An entry's index is stored as m_viewAs and compared with VIEW_AS_HEX, so the order is part of
// the meaning.
constexpr const char* kViewAsLabels[] = {"Text", "Hex Editor (Binary)", "Auto"};
// A save dialog lists the encodings up to Ansi; Auto is for opening only.
constexpr int kSaveEncodingCount = ENCODING_ANSI + 1;
constexpr int kOpenEncodingCount = ENCODING_AUTO + 1;

// Anything a save dialog does not list, Auto included, becomes Ansi, which keeps the value a valid
// index of the shorter list.
std::int32_t SaveEncoding(std::int32_t encoding) {
    return encoding >= ENCODING_UTF8 && encoding <= ENCODING_ANSI ? encoding : ENCODING_ANSI;
}

// The extension a file type stands for: from the last '.' of its patterns, without '.', '(' or ')'.
QString DefaultExtensionOf(const QString& patterns) {
    // "(*.htm;*.html)" is cut to ".html)" and ends as "html": the last pattern wins. Without a dot
    // the whole text is kept, less its parentheses.
    const qsizetype dot = patterns.lastIndexOf(u'.');
    QString extension = dot < 0 ? patterns : patterns.mid(dot);
    extension.remove(u')').remove(u'(').remove(u'.');
    return extension;
}

}  // namespace

CFileDialogEx::CFileDialogEx(bool open, const QString& fileName, QWidget* parent,
                             const QString& initialFolder)
    : QFileDialog(parent),
      m_open(open),
      m_lineEnding(LINEENDING_CRLF),
      m_encoding(open ? ENCODING_AUTO : SaveEncoding(ENCODING_AUTO)),
      m_viewAs(VIEW_AS_AUTO) {
    // The added rows need the widget dialog's grid layout; a native dialog would not show them.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Several files may be opened at once, which is why accept() goes through a list in that case.
    setFileMode(open ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    // The overwrite question goes through the program's message boxes (see accept()).
    setOption(QFileDialog::DontConfirmOverwrite, !open);
    setNameFilters(common::BuildQtFileDialogFilters());
    SelectStartingFileType();
    if (!initialFolder.isEmpty()) setDirectory(initialFolder);
    if (!fileName.isEmpty()) selectFile(fileName);

    auto* grid = qobject_cast<QGridLayout*>(layout());
    // Counting the rows already there puts the new ones below the dialog's own controls.
    const int row = grid ? grid->rowCount() : 0;
    if (open) {
        AddOpenRows(row);
    } else {
        AddSaveRows(row);
    }
    connect(this, &QFileDialog::filterSelected, this, &CFileDialogEx::OnTypeChange);
}

QComboBox* CFileDialogEx::AddListRow(int row, const QString& label, const char* name,
                                     const char* const* entries, int count) {
    auto* text = new QLabel(label, this);
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < count; ++i) list->addItem(QString::fromUtf8(entries[i]));
    common::NameAfterLabel(*text, *list);
    // Without a grid the label and list still exist as children of the dialog, so the callers can
    // use the returned list either way.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(text, row, 0);
        grid->addWidget(list, row, 1);
    }
    return list;
}

void CFileDialogEx::AddOpenRows(int row) {
    m_viewAsList =
        AddListRow(row, QStringLiteral("View As :"), "viewAsList", kViewAsLabels, std::size(kViewAsLabels));
    // The index is set before the handler is connected: OnViewAsChanged uses m_encodingList, which
    // is still null here.
    m_viewAsList->setCurrentIndex(m_viewAs);
    connect(m_viewAsList, &QComboBox::currentIndexChanged, this, &CFileDialogEx::OnViewAsChanged);

    m_encodingList = AddListRow(row + 1, QStringLiteral("File Encoding :"), "encodingList",
                                ENCODING_LIST_LABELS, kOpenEncodingCount);
    m_encodingList->setCurrentIndex(m_encoding);
    connect(m_encodingList, &QComboBox::currentIndexChanged, this,
            [this](int position) { m_encoding = position; });

    m_readOnlyBox = new QCheckBox(QStringLiteral("Open as read-only"), this);
    m_readOnlyBox->setObjectName(QStringLiteral("readOnlyBox"));
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(m_readOnlyBox, row + 2, 1);
}

void CFileDialogEx::AddSaveRows(int row) {
    m_encodingList = AddListRow(row, QStringLiteral("File Encoding :"), "encodingList", ENCODING_LIST_LABELS,
                                kSaveEncodingCount);
    m_encodingList->setCurrentIndex(m_encoding);
    connect(m_encodingList, &QComboBox::currentIndexChanged, this,
            [this](int position) { m_encoding = position; });

    m_lineEndingList = AddListRow(row + 1, QStringLiteral("Line Ending:"), "lineEndingList",
                                  LINEENDING_LIST_LABELS, std::size(LINEENDING_LIST_LABELS));
    m_lineEndingList->setCurrentIndex(m_lineEnding);
    connect(m_lineEndingList, &QComboBox::currentIndexChanged, this,
            [this](int position) { m_lineEnding = position; });
}

void CFileDialogEx::SetEncoding(std::int32_t encoding) {
    // Saving narrows the value as the constructor does; opening takes it unchanged, Auto included.
    m_encoding = m_open ? encoding : SaveEncoding(encoding);
    m_encodingList->setCurrentIndex(m_encoding);
}

void CFileDialogEx::SetLineEnding(std::int32_t lineEnding) {
    m_lineEnding = lineEnding;
    // An open dialog has no such list, but the value is still remembered.
    if (m_lineEndingList) m_lineEndingList->setCurrentIndex(lineEnding);
}

bool CFileDialogEx::GetReadOnlyPref() const {
    // The box exists only when opening, so a save dialog answers false.
    return m_readOnlyBox && m_readOnlyBox->isChecked();
}

QString CFileDialogEx::GetPathName() const {
    // Gives the first selected file, or an empty string when there is none.
    return selectedFiles().value(0);
}

void CFileDialogEx::SelectStartingFileType() {
    const QStringList filters = nameFilters();
    int position = common::CRegistryManager().GetProfileInt(kSettings, kFilterIndex, 0);
    // The stored position counts from 1. The fallback 0 and a position beyond the present filters
    // both lead to the first one; with five filters, a stored 7 becomes 1.
    if (position < 1 || position > filters.size()) position = 1;
    selectNameFilter(filters.value(position - 1));
}

int CFileDialogEx::CurrentFileType() const {
    // A filter that is not in the list gives -1 + 1 = 0, which SelectStartingFileType later treats
    // as out of range.
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
}

void CFileDialogEx::OnTypeChange(const QString& filter) {
    const int position = static_cast<int>(nameFilters().indexOf(filter)) + 1;
    // The extension is handed to a setting outside this dialog, so it outlives the dialog object.
    common::SetDefaultExtension(DefaultExtensionOf(common::GetFilterPattern(position)));
}

void CFileDialogEx::OnViewAsChanged(int position) {
    m_viewAs = position;
    // The list is only disabled; m_encoding keeps its value for a switch back to another view.
    m_encodingList->setEnabled(position != VIEW_AS_HEX);
}

void CFileDialogEx::accept() {
    if (m_open) {
        for (const QString& path : selectedFiles()) {
            // One name that fails keeps the dialog open with nothing accepted, even if the others
            // pass.
            if (!platform::IsOpenableFileName(path)) return;
        }
    } else {
        const QString path = GetPathName();
        // An empty name skips the questions and is left to the base class.
        if (!path.isEmpty() && !ConfirmSavePath(path)) return;
    }
    QFileDialog::accept();
}

// The questions the system's save dialog asks: the folder must exist, and an existing file is
// replaced only when the user says so.
bool CFileDialogEx::ConfirmSavePath(const QString& path) const {
    const QFileInfo info(path);
    // A folder is not a file to be replaced, so the base class decides what to do with it.
    if (info.isDir()) return true;
    const std::string caption = windowTitle().toStdString();
    // This is asked before the file's own existence, as a file in a missing folder would otherwise
    // pass for a new one.
    if (!info.dir().exists()) {
        platform::MessageBox(QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.")
                                 .arg(info.absolutePath())
                                 .toStdString(),
                             caption.c_str(), platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    if (!info.exists()) return true;
    const QString question =
        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
    // Any answer but Yes returns false, and accept() then leaves the dialog open for another name.
    return platform::MessageBox(question.toStdString(), "Confirm Save As",
                                platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
}

void CFileDialogEx::done(int result) {
    // A cancelled dialog leaves the remembered file type untouched. The type is read before the
    // base class finishes the dialog.
    if (result == QDialog::Accepted) {
        common::CRegistryManager().WriteProfileInt(kSettings, kFilterIndex, CurrentFileType());
    }
    QFileDialog::done(result);
}
