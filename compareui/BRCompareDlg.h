#pragma once
// "Compare Files": asks for the two files of a comparison. Compare checks them in order and keeps
// the dialog open with a message until both name readable files; the last pair started is kept
// in "Settings" and offered again.
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

class CBRCompareDlg : public QDialog {
    Q_OBJECT
public:
    // Runs the dialog modally and returns its result; the default runs the event loop until it ends.
    using ModalRunner = std::function<int(CBRCompareDlg& dialog)>;
    // Asks for a file to open; an empty path means cancelled.
    using FileChooser = std::function<QString()>;

    explicit CBRCompareDlg(QWidget* parent = nullptr);
    ~CBRCompareDlg() override;

    int DoModal();
    // Install a runner or chooser (tests answer the dialog through them); each returns the old one.
    static ModalRunner SetModalRunner(ModalRunner runner);
    static FileChooser SetFileChooser(FileChooser chooser);

    // Read after the dialog ended with Compare.
    QString GetFirstFile() const { return m_strFirstFile; }
    QString GetSecondFile() const { return m_strSecondFile; }

    QLineEdit* FirstFileEdit() const { return m_editFirst; }
    QLineEdit* SecondFileEdit() const { return m_editSecond; }
    QPushButton* CompareButton() const { return m_btnCompare; }
    QPushButton* CloseButton() const { return m_btnClose; }
    QPushButton* FirstBrowseButton() const { return m_btnBrowseFirst; }
    QPushButton* SecondBrowseButton() const { return m_btnBrowseSecond; }

    void accept() override;
    void done(int result) override;

private:
    void CreateControls();
    void OnInitDialog();
    void Browse(QLineEdit* edit);
    // The message for the first path that cannot be compared; empty when both can.
    QString ValidationMessage() const;

    QString m_strFirstFile;
    QString m_strSecondFile;
    QLineEdit* m_editFirst = nullptr;
    QLineEdit* m_editSecond = nullptr;
    QPushButton* m_btnBrowseFirst = nullptr;
    QPushButton* m_btnBrowseSecond = nullptr;
    QPushButton* m_btnCompare = nullptr;
    QPushButton* m_btnClose = nullptr;
};
