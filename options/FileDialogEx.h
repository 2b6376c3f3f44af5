#pragma once
// The program's file dialog: Qt's own (non-native) dialog with extra rows below its file-type list.
// Opening asks how to view the files ("View As :"), in which encoding to read them and whether to
// open them read-only; saving asks for the encoding and the line ending to write. The file types
// come from the "FileFilter" list; the one chosen last is remembered in "Settings" \ "FilterIndex",
// and picking a type records its extension in "Settings" \ "DefExt".
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class QCheckBox;
class QComboBox;

class CFileDialogEx : public QFileDialog {
    Q_OBJECT

public:
    // The "View As :" positions, equal to the application's open modes.
    static constexpr std::int32_t VIEW_AS_TEXT = 0;
    static constexpr std::int32_t VIEW_AS_HEX = 1;
    static constexpr std::int32_t VIEW_AS_AUTO = 2;

    // open: an open dialog (several existing files); otherwise a save dialog. fileName and
    // initialFolder may be empty.
    CFileDialogEx(bool open, const QString& fileName = {}, QWidget* parent = nullptr,
                  const QString& initialFolder = {});

    // A save dialog offers only UTF-8, Unicode, Unicode (Big Endian) and Ansi; any other encoding
    // (a new document's Auto) is shown and reported as Ansi.
    void SetEncoding(std::int32_t encoding);
    void SetLineEnding(std::int32_t lineEnding);
    std::int32_t GetEncoding() const { return m_encoding; }
    std::int32_t GetLineEnding() const { return m_lineEnding; }
    std::int32_t GetViewAs() const { return m_viewAs; }
    // Whether "Open as read-only" was ticked (always false in a save dialog).
    bool GetReadOnlyPref() const;
    // The first chosen path, and all of them.
    QString GetPathName() const;
    QStringList GetPathNames() const { return selectedFiles(); }

    void accept() override;
    void done(int result) override;

private:
    void AddOpenRows(int row);
    void AddSaveRows(int row);
    QComboBox* AddListRow(int row, const QString& label, const char* name, const char* const* entries,
                          int count);
    void SelectStartingFileType();
    // The 1-based position of the file type shown.
    int CurrentFileType() const;
    void OnTypeChange(const QString& filter);
    void OnViewAsChanged(int position);
    bool ConfirmSavePath(const QString& path) const;

    bool m_open;
    std::int32_t m_lineEnding;
    std::int32_t m_encoding;
    std::int32_t m_viewAs;
    QComboBox* m_encodingList = nullptr;
    QComboBox* m_lineEndingList = nullptr;
    QComboBox* m_viewAsList = nullptr;
    QCheckBox* m_readOnlyBox = nullptr;
};
