/*
 * Edits the backup settings and can empty the backup store. The constructor copies the stored
 * settings into members, OnInitDialog shows them, and OnApply stores them and brings the folder
 * and its contents into line. Delete Files works at once, apart from Apply, but both routes end in
 * WipeStore. WipeStore takes the folder from the stored settings and not from the text field, so
 * OnApply has to store the settings before calling it.
 */
#include "options/PageVersion.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/FileUtils.h"
#include "options/BackupFolderEdit.h"
#include "options/NumberEdit.h"
#include "options/OptionsHost.h"
#include "options/PageControls.h"
#include "platform/MessageBox.h"
#include "text/document/DocumentBackups.h"
#include "text/document/EditorSettings.h"
#include "text/document/SettingRanges.h"

namespace {

constexpr int kVersionDigits = 2;

// Tells the user why WipeStore stopped, and that the refusal covers the whole folder, not just the
// files that are not backups.
void ReportForeignFiles(const QString& root) {
    const QString text =
        QStringLiteral("The backup folder %1 holds files that are not backups, so nothing in it was deleted.")
            .arg(root);
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

CPageVersion::CPageVersion(COptionsHost& host)
    : CPropertyPage(QStringLiteral("Backup Manager"), kDialogId), m_host(host) {
    const BackupSettings& backup = host.GetEditorSettings().GetBackupSettings();
    m_nEnabled = backup.enabled ? 1 : 0;
    m_nDeleteOnExit = backup.deleteOnExit ? 1 : 0;
    m_nVersions = backup.versions;
    m_strLocation = backup.folder;

    m_wndEnabled = new QCheckBox(QStringLiteral("&Enable Backup"));
    options::SetControlId(*m_wndEnabled, 3010);
    // The values follow the boxes' state, not clicks: a screen reader toggles a box without one.
    connect(m_wndEnabled, &QCheckBox::toggled, this, [this](bool on) {
        m_nEnabled = on ? 1 : 0;
        EnableControls();
        SetModified();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wndEnabled);
    layout->addWidget(CreatePropertiesGroup());
    QGroupBox* deleteAll = CreateDeleteAllGroup();
    layout->addWidget(deleteAll);
    layout->addStretch();
    // The two Create calls must come first, as they set these pointers. The delete button has no
    // member of its own, so it is looked up as the one push button inside its group.
    options::SetTabOrder({m_wndEnabled, m_wndLocation, m_wndLocation->GetBrowseButton(), m_wndVersions,
                          m_wndDeleteOnExit, deleteAll->findChild<QPushButton*>()});
}

QGroupBox* CPageVersion::CreatePropertiesGroup() {
    auto* group = new QGroupBox(QStringLiteral("Backup Properties"));
    options::SetControlId(*group, 3011);
    auto* grid = new QGridLayout(group);

    m_wndLocation = new CBackupFolderEdit([this](QDialog& dialog) { return m_host.RunDialog(dialog); });
    options::SetControlId(*m_wndLocation, 1006);
    // QLineEdit sends textEdited for typing but not for setText, so loading the field in
    // OnInitDialog does not mark the page as changed.
    connect(m_wndLocation, &QLineEdit::textEdited, this, [this] { SetModified(); });
    QLabel* location = options::BuddyLabel(QStringLiteral("Location:"), m_wndLocation);
    grid->addWidget(location, 0, 0, 1, 3);
    grid->addWidget(m_wndLocation, 1, 0, 1, 2);
    grid->addWidget(m_wndLocation->GetBrowseButton(), 1, 2);

    m_wndVersions = new CNumberEdit(kBackupVersionsRange.max, kVersionDigits);
    options::SetControlId(*m_wndVersions, 3016);
    // The count is kept at each edit; the location, by contrast, is read from its field in
    // OnApply.
    connect(m_wndVersions, &CNumberEdit::valueEdited, this, [this](int value) {
        m_nVersions = value;
        SetModified();
    });
    QLabel* versions = options::BuddyLabel(QStringLiteral("Number of versions to maintain:"), m_wndVersions);
    grid->addWidget(versions, 2, 0, 1, 3);
    grid->addWidget(m_wndVersions, 3, 0);

    const QString deleteText = QStringLiteral("Delete all backup versions on exit:");
    m_wndDeleteOnExit = new QCheckBox(QStringLiteral("Delete"));
    options::SetControlId(*m_wndDeleteOnExit, 3017);
    connect(m_wndDeleteOnExit, &QCheckBox::toggled, this, [this](bool on) {
        m_nDeleteOnExit = on ? 1 : 0;
        SetModified();
    });
    QLabel* deleteLabel = options::BuddyLabel(deleteText, m_wndDeleteOnExit);
    grid->addWidget(deleteLabel, 4, 0, 1, 3);
    grid->addWidget(m_wndDeleteOnExit, 5, 0);
    grid->setColumnStretch(1, 1);

    // These follow the Enable box. The browse button is not listed, but as a child of the group it
    // is disabled along with it. The Delete Files button belongs to another group, so it can be
    // used while backup is off.
    m_switched = {deleteLabel, group, location, m_wndLocation, versions, m_wndVersions, m_wndDeleteOnExit};
    return group;
}

QGroupBox* CPageVersion::CreateDeleteAllGroup() {
    auto* group = new QGroupBox(QStringLiteral("Delete all backup history"));
    auto* button = new QPushButton(QStringLiteral("Delete Files..."));
    options::SetControlId(*button, 1002);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &CPageVersion::OnDeleteAll);
    auto* row = new QHBoxLayout(group);
    row->addWidget(button);
    row->addStretch();
    return group;
}

void CPageVersion::OnInitDialog() {
    m_wndVersions->SetValue(m_nVersions);
    m_wndLocation->setText(m_strLocation);
    m_wndEnabled->setChecked(m_nEnabled != 0);
    m_wndDeleteOnExit->setChecked(m_nDeleteOnExit != 0);
    // A new check box is unticked, so setChecked(false) changes nothing and sends no toggled
    // signal. Without this call the controls would stay enabled when backup is stored as off.
    EnableControls();
}

void CPageVersion::EnableControls() {
    // The children are switched one by one as well as the group, because Qt keeps a widget that
    // was disabled itself disabled when its parent is enabled again.
    for (QWidget* control : m_switched) control->setEnabled(m_nEnabled != 0);
}

void CPageVersion::WipeStore() {
    const QString root = CDocumentBackups::ResolveRoot(m_host.GetEditorSettings().GetBackupSettings().folder);
    // The check comes before any deletion. One foreign file is enough to leave the folder
    // untouched, which matters because the user can choose any folder as the location.
    if (!CDocumentBackups::HoldsOnlyBackups(root)) {
        ReportForeignFiles(root);
        return;
    }
    CDocumentBackups([this] { return m_host.GetEditorSettings().GetBackupSettings(); }).DeleteAllBackups();
}

void CPageVersion::OnDeleteAll() {
    const int answer = platform::MessageBox("Delete all file backups?", nullptr,
                                            platform::MB_YESNO | platform::MB_ICONQUESTION);
    // Any answer other than Yes leaves the backups alone. After Yes, the folder wiped is the one
    // last applied, even if the text field already shows another.
    if (answer != platform::IDYES) return;
    m_host.ResetDocumentBackups();
    WipeStore();
}

bool CPageVersion::OnApply() {
    m_strLocation = m_wndLocation->text();
    // A relative folder lies inside the data folder, as a stored one does; never in the working folder.
    const QString folder = CDocumentBackups::ResolveRoot(m_strLocation);
    // The folder is created only when backup is on and no directory is there yet.
    if (m_nEnabled && !QFileInfo(folder).isDir()) common::CreateFolderPath(folder);
    // The resolved folder is stored, not the text as typed. This also sets the folder that
    // WipeStore works on below.
    m_host.GetEditorSettings().SetBackupSettings(
        {m_nEnabled != 0, folder, m_nVersions, m_nDeleteOnExit != 0});
    m_host.PruneDocumentBackups();
    // Applying with backup off empties the store without the question OnDeleteAll asks. It does so
    // at each such Apply, not just at the one that switches backup off.
    if (!m_nEnabled) WipeStore();
    return true;
}
