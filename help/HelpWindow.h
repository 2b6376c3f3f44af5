#pragma once
// The help window: the pages in a browser, beside a contents tree, a keyword index and a word
// search. One window for the program; it remembers its placement. It is never modal: opened from a
// modal dialog it is usable beside the dialog, and Escape closes it.
#include "help/HelpContexts.h"
#include "help/HelpPages.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    // The tabs beside the page.
    enum Tab { TabContents, TabIndex, TabSearch };

    explicit CHelpWindow(QWidget* parent = nullptr);
    ~CHelpWindow() override;

    // Shows the window (placed as last time) on the contents, the index or the search tab.
    void DisplayContents();
    void DisplayIndex();
    void DisplaySearch();
    // Shows the page and anchor of the context; false (and nothing shown) when none answers it.
    bool DisplayContext(help::UINT contextId);
    // Shows "page.html#anchor"; false when the page does not exist.
    bool DisplayTopic(const QString& topic);
    // The same, and brings the window forward when it was open already (behind another, say).
    bool PresentTopic(const QString& topic);

    // What the window shows: "page.html" or "page.html#anchor".
    QString CurrentTopic() const;
    int CurrentTab() const;
    QTextBrowser* GetBrowser() const { return m_pBrowser; }
    QLineEdit* GetSearchBox() const { return m_pSearchBox; }
    QListWidget* GetSearchResults() const { return m_pSearchResults; }
    QLineEdit* GetIndexBox() const { return m_pIndexBox; }
    QListWidget* GetIndexList() const { return m_pIndexList; }
    QTreeWidget* GetContentsTree() const { return m_pContents; }
    help::CHelpPages& GetPages() { return m_pages; }

    // Fills the search results for the words in the search box.
    void RunSearch();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* CreateContentsTab();
    QWidget* CreateIndexTab();
    QWidget* CreateSearchTab();
    QWidget* CreateNavigationBar();
    // A click or Enter on a row shows its topic.
    void OpenTopicsOf(QListWidget* list);
    void FillIndex();
    void OnTabChanged(int tab);
    void FilterIndex(const QString& text);
    void Present(int tab);
    void FollowModalDialog();
    void MoveBeside(const QWidget& dialog);
    void SelectContentsItem(const QString& topic);
    void SavePlacement() const;

    help::CHelpPages m_pages;
    QTabWidget* m_pTabs = nullptr;
    QTreeWidget* m_pContents = nullptr;
    QLineEdit* m_pIndexBox = nullptr;
    QListWidget* m_pIndexList = nullptr;
    QLineEdit* m_pSearchBox = nullptr;
    QListWidget* m_pSearchResults = nullptr;
    QTextBrowser* m_pBrowser = nullptr;
    bool m_bPlaced = false;
};
