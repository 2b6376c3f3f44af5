#pragma once
// The "Backup Manager" page: backups on or off, the backup folder, the number of versions kept,
// deleting a document's backups when it closes, and "Delete Files..." for the whole store. Apply
// stores the settings, creates the folder, has every open text document trim its backups and, with
// backups off, deletes the store. Only what the store itself made is ever deleted.
#include <QList>
#include <QString>
#include <cstdint>

#include "options/PropertyPage.h"

class CBackupFolderEdit;
class CNumberEdit;
class COptionsHost;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CPageVersion : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 3001;

    explicit CPageVersion(COptionsHost& host);

    bool OnApply() override;

protected:
    void OnInitDialog() override;

private:
    QGroupBox* CreatePropertiesGroup();
    QGroupBox* CreateDeleteAllGroup();
    void EnableControls();
    void OnDeleteAll();
    // Deletes the whole store unless its folder holds files the store did not make.
    void WipeStore();

    COptionsHost& m_host;
    CNumberEdit* m_wndVersions = nullptr;
    CBackupFolderEdit* m_wndLocation = nullptr;
    std::int32_t m_nDeleteOnExit;
    std::int32_t m_nEnabled;
    std::int32_t m_nVersions;
    QString m_strLocation;
    QCheckBox* m_wndEnabled = nullptr;
    QCheckBox* m_wndDeleteOnExit = nullptr;
    // The controls that backups on or off enable or disable together.
    QList<QWidget*> m_switched;
};
