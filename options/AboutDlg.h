#pragma once
// The modal About box: the application icon, the product name, the version, the legal notice and
// the credits of the editing component, the last in a smaller font.
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // The credits control keeps the dialog's control id as its object name.
    static constexpr const char* kCreditsName = "1042";
    static constexpr int kCreditsPointSize = 7;

    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* GetCredits() const { return m_wndCredits; }

private:
    QLabel* m_wndCredits = nullptr;
};
