#pragma once
// The editor's global settings: the ViewSettings record that every new text view copies, the print,
// backup and edit settings. Read from the settings store once when the main frame is created and
// written back when it closes; in between the frame's commands and the options sheet change them.
#include <QLocale>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "text/document/DocumentBackups.h"
#include "text/document/PrintHost.h"
#include "text/document/SettingRanges.h"
#include "text/document/ViewSettings.h"

class CEditorSettings {
public:
    CEditorSettings();
    // The record's FontStyle points into this object, so it is never copied.
    CEditorSettings(const CEditorSettings&) = delete;
    CEditorSettings& operator=(const CEditorSettings&) = delete;

    // The 20 "ViewSettings" values. Each restore brings a stored number outside its range (see
    // SettingRanges.h) back inside and notes it for TakeDamagedValues.
    void RestoreViewSettings();
    // The three print switches; the margins follow the locale's measurement system.
    void RestorePrintSettings(const QLocale& locale);
    void RestoreBackupSettings();
    void RestoreEditSettings();
    // Writes "ViewSettings", "PrintSettings", "BackupSettings" and "EditSettings".
    void Save() const;
    // One sentence per stored value that the restores found out of range, naming the setting and
    // the value used instead; empties the list.
    QStringList TakeDamagedValues();

    const ViewSettings& GetViewSettings() const { return m_viewSettings; }
    // Takes every field but FontStyle, which keeps pointing at this object's face-name buffer; the
    // numbers are kept within their ranges.
    void SetViewSettings(const ViewSettings& settings);
    // Flips a switch of the record (0 becomes 1, anything else 0) and returns its new value.
    std::int32_t FlipSwitch(std::int32_t ViewSettings::*field);
    const char* GetFaceName() const { return m_szFaceName; }
    // Copies a face name into the buffer, cut to 31 bytes on a character boundary.
    void SetFaceName(const QString& face);

    const PrintOptions& GetPrintOptions() const { return m_print; }
    void SetPrintSwitches(bool header, bool footer, bool lineNumbers);
    // Margins in hundredths of a millimetre when metric, else in thousandths of an inch.
    void SetMargins(const QMargins& margins, bool metric);

    const BackupSettings& GetBackupSettings() const { return m_backup; }
    // The number of versions is kept within its range.
    void SetBackupSettings(const BackupSettings& settings);

    bool GetResetUndoOnSave() const { return m_bResetUndoOnSave; }
    void SetResetUndoOnSave(bool on) { m_bResetUndoOnSave = on; }

private:
    std::int32_t ReadNumber(const QString& section, const QString& name, std::int32_t def,
                            const SettingRange* range);
    std::uint32_t ReadColour(const QString& section, const QString& name, std::uint32_t def);
    void NoteDamaged(const QString& section, const QString& name, const QString& stored, const QString& used);

    ViewSettings m_viewSettings;
    char m_szFaceName[kFaceNameSize] = {};
    PrintOptions m_print;
    BackupSettings m_backup;
    bool m_bResetUndoOnSave = true;
    QStringList m_damaged;
};
