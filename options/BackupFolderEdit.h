#pragma once
// The backup location: an edit with a browse button beside it. Browsing opens the folder dialog
// "Choose Directory Name:" at the edit's folder; a folder chosen becomes the edit's text.
#include <QLineEdit>
#include <functional>

class QDialog;
class QToolButton;

class CBackupFolderEdit : public QLineEdit {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit CBackupFolderEdit(DialogRunner runner, QWidget* parent = nullptr);

    // The browse button; the page places it beside the edit.
    QToolButton* GetBrowseButton() const { return m_wndBrowse; }
    void Browse();

protected:
    // The button follows the edit's enabled state.
    void changeEvent(QEvent* event) override;

private:
    DialogRunner m_runner;
    QToolButton* m_wndBrowse;
};
