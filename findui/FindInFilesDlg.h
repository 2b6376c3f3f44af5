#pragma once
// The modal "Find in Files" dialog: a search text, file masks, a folder and four switches. Find
// starts the search on the engine's worker and returns at once; the reports fill the "Find
// Results" list. While a search runs the dialog refuses to close, so the engine and its receiver
// outlive the worker.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include "findui/FindInFilesCallback.h"
#include "sifton/FindInFiles.h"

class CFindInFilesResults;
class CSmartComboBox;
class QCheckBox;
class QComboBox;
class QPushButton;

class CFindInFilesDlg : public QDialog {
    Q_OBJECT

public:
    // The engine refuses texts of 4096 UTF-16 units or more.
    static constexpr int kTextLimit = static_cast<int>(CFindInFiles::FIND_STRING_LIMIT) - 1;
    // The framework's dialog help base plus the dialog's id 140.
    static constexpr unsigned kHelpContextId = 0x2008C;

    // Selects and empties the "Find Results" list, shows the output bar and returns the list.
    using ResultsProvider = std::function<CFindInFilesResults*()>;
    // The folder chosen, or an empty text when the user cancelled.
    using FolderBrowser = std::function<QString(QWidget* owner, const QString& title, const QString& start)>;

    CFindInFilesDlg(ResultsProvider results, QWidget* parent = nullptr);
    ~CFindInFilesDlg() override;

    // Tests answer the folder browser; an empty one restores the system's. Returns the old one.
    static FolderBrowser SetFolderBrowser(FolderBrowser browser);

    void OnFind();
    void OnStop();
    void OnBrowse();
    // Close, Escape and the close box: refused while a search runs; otherwise the switches and the
    // file type are stored and the dialog ends.
    void reject() override;

    bool IsSearchRunning() const { return m_bSearchRunning; }

signals:
    void helpRequested(unsigned contextId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void LoadSettings();
    void SaveSettings();
    void AddFindTextToHistory();
    void AddFolderToHistory();
    void OnSearchFinished();
    void OnSearchText(const QString& text);
    void OnSearchMatch(const QString& path, const QString& lineText, quint32 line, quint32 column);
    void SetSearching(bool searching);

    bool m_bMatchCase = false;
    bool m_bMatchWord = false;
    bool m_bRegularExpressions = false;
    bool m_bSubFolders = false;
    CSmartComboBox* m_wndFindWhat = nullptr;
    QComboBox* m_wndFileTypes = nullptr;
    CSmartComboBox* m_wndDirectory = nullptr;
    QCheckBox* m_wndMatchCase = nullptr;
    QCheckBox* m_wndMatchWord = nullptr;
    QCheckBox* m_wndRegularExpressions = nullptr;
    QCheckBox* m_wndSubFolders = nullptr;
    QPushButton* m_wndStop = nullptr;
    QPushButton* m_wndFind = nullptr;
    QPushButton* m_wndBrowse = nullptr;
    QPushButton* m_wndHelp = nullptr;
    QPushButton* m_wndClose = nullptr;
    // Declared before the engine, so the engine (which waits for its worker) goes first.
    CFindInFilesCallback m_callback;
    CFindInFiles m_search;
    ResultsProvider m_resultsProvider;
    QPointer<CFindInFilesResults> m_pResults;
    // Set before Find, cleared when the end of the search has reached this thread.
    bool m_bSearchRunning = false;
};
