/*
 * Builds a properties dialog for one path, fills it from a statx call and applies the one setting
 * the user can change, the owner's write bit. The constructor creates the controls before filling
 * them, because the filling step finds the fields by object name. Two flags drive OK: m_bReadOnly
 * follows the check box, while m_bShownReadOnly keeps the state read at opening. When they differ,
 * accept changes the file's mode, and the dialog stays open if that fails.
 */
#include "options/FileInfoDialog.h"

#include "common/FileUtils.h"
#include "common/NamedControl.h"
#include "common/ShellIcons.h"
#include "platform/ErrorText.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// Starting value of the text members; a time the file system does not report keeps this word in
// its field.
const QString kUnknown = QStringLiteral("Unknown");
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const QString kHiddenTip =
    QStringLiteral("A name that starts with a dot is hidden; rename the file to hide it or show it.");
// Keeps the permission, set-id and sticky bits of st_mode and drops the file type bits, which are
// no part of a mode for chmod.
constexpr mode_t kPermissionBits = 07777;
constexpr int kMinimumWidth = 380;

// Reads rowCount before adding, so label and field share one new row at the bottom. Neither widget
// gets a parent here; adding them to the dialog's grid makes the dialog their owner. The id
// becomes the object name that Field searches for.
QLineEdit* AddField(QGridLayout* grid, const char* id, const QString& label) {
    const int row = grid->rowCount();
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(id));
    field->setReadOnly(true);
    field->setFrame(false);
    field->setAccessibleName(common::LabelName(label));
    auto* buddy = new QLabel(label);
    buddy->setBuddy(field);
    grid->addWidget(buddy, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

QFrame* EtchedLine() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The birth time where the file system keeps one.
bool ReadStatx(const QByteArray& path, struct statx* entry) {
    // With flags of 0 statx follows a symbolic link, so the values are the target's, as with stat
    // and chmod further down. Success does not mean that each time was supplied; stx_mask tells
    // which were.
    return ::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, entry) == 0;
}

}  // namespace

CFileInfoDialog::CFileInfoDialog(const QByteArray& path, QWidget* parent)
    : QDialog(parent),
      m_strPath(path),
      m_strSize(kUnknown),
      m_strType(kUnknown),
      m_strCreated(kUnknown),
      m_strModified(kUnknown),
      m_strAccessed(kUnknown) {
    setWindowTitle(QStringLiteral("File Properties"));
    // CustomizeWindowHint drops the default decorations, so the title bar gets the parts listed
    // here and no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/scrivora.svg")));
    CreateControls();
    OnInitDialog();
}

CFileInfoDialog::CFileInfoDialog(const QString& path, QWidget* parent)
    : CFileInfoDialog(QFile::encodeName(path), parent) {}

void CFileInfoDialog::CreateControls() {
    // Passing this makes the grid the dialog's layout, so widgets added to it become children that
    // findChild can reach and the dialog deletes.
    auto* grid = new QGridLayout(this);
    m_icon = new QLabel;
    m_icon->setObjectName(QLatin1String(kIconName));
    m_icon->setAccessibleName(QStringLiteral("Icon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setFixedSize(kIconSize, kIconSize);
    auto* name = new QLineEdit;
    name->setObjectName(QLatin1String(kNameName));
    name->setAccessibleName(QStringLiteral("Name"));
    name->setReadOnly(true);
    name->setFrame(false);
    grid->addWidget(m_icon, 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(EtchedLine(), grid->rowCount(), 0, 1, 2);
    AddField(grid, kTypeName, QStringLiteral("File Type:"));
    AddField(grid, kLocationName, QStringLiteral("Location:"));
    AddField(grid, kSizeName, QStringLiteral("Size:"));
    grid->addWidget(EtchedLine(), grid->rowCount(), 0, 1, 2);
    AddField(grid, kCreatedName, QStringLiteral("Created:"));
    AddField(grid, kModifiedName, QStringLiteral("Modified:"));
    AddField(grid, kAccessedName, QStringLiteral("Accessed:"));
    grid->addWidget(EtchedLine(), grid->rowCount(), 0, 1, 2);
    CreateAttributes(grid);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFileInfoDialog::accept);
    // Cancel goes straight to reject, so a toggled box leaves the file as it was.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, grid->rowCount(), 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(kMinimumWidth);
}

void CFileInfoDialog::CreateAttributes(QGridLayout* grid) {
    const int row = grid->rowCount();
    auto* label = new QLabel(QStringLiteral("Attributes:"));
    m_pReadOnly = new QCheckBox(QStringLiteral("&Read-only"));
    m_pReadOnly->setObjectName(QLatin1String(kReadOnlyName));
    m_pHidden = new QCheckBox(QStringLiteral("&Hidden"));
    m_pHidden->setObjectName(QLatin1String(kHiddenName));
    m_pHidden->setEnabled(false);
    m_pHidden->setToolTip(kHiddenTip);
    // The setChecked call in OnInitDialog runs this too, which just stores the value m_bReadOnly
    // already has.
    connect(m_pReadOnly, &QCheckBox::toggled, this, [this](bool checked) { m_bReadOnly = checked; });
    label->setBuddy(m_pReadOnly);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_pReadOnly);
    boxes->addWidget(m_pHidden);
    boxes->addStretch(1);
    grid->addWidget(label, row, 0);
    // The two boxes have no parent until their row layout joins the grid here, which hands them to
    // the dialog.
    grid->addLayout(boxes, row, 1);
}

// Gives null for an id that no line edit carries, so callers pass ids set in CreateControls and
// call this after it.
QLineEdit* CFileInfoDialog::Field(const char* id) const {
    return findChild<QLineEdit*>(QLatin1String(id));
}

// A path that cannot be examined leaves every field but the type empty and both boxes clear.
void CFileInfoDialog::OnInitDialog() {
    // The slash stays with the folder: "/home/a/b.txt" has its last one at 7, giving "b.txt" and
    // "/home/a/". Without a slash the index is -1, so the name is the whole path and the folder is
    // empty.
    const qsizetype slash = m_strPath.lastIndexOf('/');
    const QByteArray name = m_strPath.mid(slash + 1);
    const QByteArray folder = m_strPath.left(slash + 1);
    struct statx entry {};
    if (!m_strPath.isEmpty() && ReadStatx(m_strPath, &entry)) {
        const bool isFolder = S_ISDIR(entry.stx_mode);
        // A folder's own stx_size says nothing about its contents, so a folder shows as "00
        // (bytes)".
        m_strSize = FormatFileSize(isFolder ? 0 : static_cast<std::int64_t>(entry.stx_size));
        if (entry.stx_mask & STATX_BTIME) m_strCreated = FormatFileTime(entry.stx_btime.tv_sec);
        if (entry.stx_mask & STATX_MTIME) m_strModified = FormatFileTime(entry.stx_mtime.tv_sec);
        if (entry.stx_mask & STATX_ATIME) m_strAccessed = FormatFileTime(entry.stx_atime.tv_sec);
        // Both flags start equal, so OK on an untouched dialog finds no difference and skips the
        // mode change.
        m_bReadOnly = m_bShownReadOnly = common::IsFileReadOnly(m_strPath);
        m_bHidden = name.startsWith('.');
        Field(kNameName)->setText(platform::DisplayFileName(name));
        Field(kLocationName)->setText(platform::DisplayFileName(folder));
        Field(kSizeName)->setText(m_strSize);
        Field(kCreatedName)->setText(m_strCreated);
        Field(kModifiedName)->setText(m_strModified);
        Field(kAccessedName)->setText(m_strAccessed);
        m_pReadOnly->setChecked(m_bReadOnly);
        m_pHidden->setChecked(m_bHidden);
    }
    // Stands outside the block above because the type is looked up from the path even when statx
    // fails.
    ShowTypeAndIcon();
    // setText leaves the cursor at the end, which would scroll a long path to its tail; position 0
    // shows its beginning.
    for (QLineEdit* field : findChildren<QLineEdit*>()) field->setCursorPosition(0);
}

void CFileInfoDialog::ShowTypeAndIcon() {
    const QMimeType type = CShellIcons::TypeOf(m_strPath);
    // Without a valid type the type field stays blank and no icon is set.
    if (!type.isValid()) return;
    m_strType = type.comment();
    Field(kTypeName)->setText(m_strType);
    m_icon->setPixmap(CShellIcons::IconOf(type).pixmap(kIconSize, kIconSize));
}

// Calls tzset first because localtime_r need not pick up a changed time zone by itself. A time it
// cannot convert gives an empty string.
QString CFileInfoDialog::FormatFileTime(std::int64_t secondsSinceEpoch) {
    const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
    ::tzset();
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return {};
    // tm_mon counts from 0 and tm_year from 1900: tm_mday 5, tm_mon 2 and tm_year 104 become "05
    // March 2004".
    const int month = local.tm_mon + 1;
    return QStringLiteral("%1 %2 %3, %4:%5:%6")
        .arg(local.tm_mday, 2, 10, QChar(u'0'))
        .arg(QLatin1String(month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""))
        .arg(local.tm_year + 1900)
        .arg(local.tm_hour, 2, 10, QChar(u'0'))
        .arg(local.tm_min, 2, 10, QChar(u'0'))
        .arg(local.tm_sec, 2, 10, QChar(u'0'));
}

// The width of 2 only pads: 0 gives "00 (bytes)" and 1234 gives "1234 (bytes)", without digit
// grouping.
QString CFileInfoDialog::FormatFileSize(std::int64_t size) {
    return QStringLiteral("%1 (bytes)").arg(static_cast<qlonglong>(size), 2, 10, QChar(u'0'));
}

// A change that cannot be made is reported with the system's reason and leaves the dialog open, so
// the user knows that nothing changed.
void CFileInfoDialog::accept() {
    // An unchanged box short-circuits past the mode change; a false result from it skips the base
    // accept, which is what closes the dialog.
    if (m_bReadOnly == m_bShownReadOnly || ChangeOwnersWriteBit()) QDialog::accept();
}

// Only the owner's write bit is the program's to change; whether this user may then write the file
// also rests on who the user is (root may write anything) and on access lists, so the outcome is
// checked and told when it is not what the box asked for.
bool CFileInfoDialog::ChangeOwnersWriteBit() {
    struct stat st {};
    // The first failure is kept in error, and each later step runs only while it is 0. An empty
    // path counts as a missing file.
    int error = m_strPath.isEmpty() ? ENOENT : 0;
    // The mode is read anew, as it may have changed while the dialog was open; working from an old
    // one would undo that change.
    if (error == 0 && ::stat(m_strPath.constData(), &st) != 0) error = errno;
    if (error == 0) {
        const mode_t mode = st.st_mode & kPermissionBits;
        // Group and other bits stay as they are: 0664 becomes 0464 when the box is ticked, and
        // 0464 becomes 0664 when it is cleared.
        const mode_t wanted = m_bReadOnly ? mode & ~mode_t(S_IWUSR) : mode | S_IWUSR;
        // A mode that already fits needs no chmod, which could fail for a user who does not own
        // the file; the check below still compares the outcome with the box.
        if (wanted != mode && ::chmod(m_strPath.constData(), wanted) != 0) error = errno;
    }
    const QString name = platform::DisplayFileName(m_strPath);
    if (error != 0) {
        const QString text = QStringLiteral("Cannot change the attributes of \"%1\": %2")
                                 .arg(name, QString::fromLocal8Bit(platform::ErrorText(error).c_str()));
        platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    // A mismatch here is information, not failure: the mode is as wanted, so the result is still
    // true and the dialog closes.
    if (common::IsFileReadOnly(m_strPath) != m_bReadOnly) {
        const QString text = m_bReadOnly ? QStringLiteral(
                                               "The owner's write permission of \"%1\" is off, "
                                               "but this user may still write the file.")
                                         : QStringLiteral(
                                               "The owner's write permission of \"%1\" is on, "
                                               "but this user still may not write the file.");
        platform::MessageBox(text.arg(name).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    return true;
}
