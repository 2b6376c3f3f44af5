#pragma once
// The modal "File Properties" dialog of one file or folder: its name, folder, type name and icon,
// size, creation, modification and access times, and the read-only and hidden attributes. Read-only
// is what the program opens the file as: this user may not write it. OK, when the box was changed,
// sets or clears the owner's write permission and says when that does not give this user the
// permission the box asked for. A name is hidden by its leading dot, so Hidden is shown but cannot be
// set here.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QLabel;

class CFileInfoDialog : public QDialog {
    Q_OBJECT
public:
    // The controls keep their dialog ids as object names.
    static constexpr const char* kIconName = "1004";
    static constexpr const char* kNameName = "1005";
    static constexpr const char* kLocationName = "1006";
    static constexpr const char* kSizeName = "1007";
    static constexpr const char* kCreatedName = "1008";
    static constexpr const char* kModifiedName = "1009";
    static constexpr const char* kAccessedName = "1010";
    static constexpr const char* kReadOnlyName = "1011";
    static constexpr const char* kTypeName = "1012";
    static constexpr const char* kHiddenName = "1013";
    static constexpr int kIconSize = 32;

    // The path as bytes; names that are not valid UTF-8 are shown with their odd bytes as \xNN.
    explicit CFileInfoDialog(const QByteArray& path, QWidget* parent = nullptr);
    explicit CFileInfoDialog(const QString& path, QWidget* parent = nullptr);

    // "05 March 2004, 09:07:02": the time in the current time zone, the month named in English as
    // every other text of the dialog is.
    static QString FormatFileTime(std::int64_t secondsSinceEpoch);
    // "05 (bytes)": at least two digits.
    static QString FormatFileSize(std::int64_t size);

    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsHidden() const { return m_bHidden; }

public slots:
    // OK: a changed Read-only sets the owner's write permission; a failure is reported and the dialog
    // stays. An untouched dialog changes nothing.
    void accept() override;

private:
    bool ChangeOwnersWriteBit();
    void CreateControls();
    void CreateAttributes(QGridLayout* grid);
    QLineEdit* Field(const char* id) const;
    void OnInitDialog();
    void ShowTypeAndIcon();

    QByteArray m_strPath;
    QString m_strSize;
    QString m_strType;
    QString m_strCreated;
    QString m_strModified;
    QString m_strAccessed;
    bool m_bReadOnly = false;
    bool m_bHidden = false;
    // What the dialog showed when it opened.
    bool m_bShownReadOnly = false;
    QLabel* m_icon = nullptr;
    QCheckBox* m_pReadOnly = nullptr;
    QCheckBox* m_pHidden = nullptr;
};
