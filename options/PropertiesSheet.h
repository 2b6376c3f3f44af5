#pragma once
// The modal options sheet "Document Properties": five pages in tabs, and OK, Cancel and Apply. OK
// and Apply run the Apply of every page that has been shown; Cancel changes nothing that a page
// has not already written at once.
#include <QDialog>
#include <QList>

class COptionsHost;
class CPageFileFilter;
class CPageGeneral;
class CPageGeneralMore;
class CPageSyntaxColour;
class CPageVersion;
class CPropertyPage;
class QPushButton;
class QTabWidget;

class CPropertiesSheet : public QDialog {
    Q_OBJECT
public:
    // The tab widget keeps this object name.
    static constexpr const char* kTabsName = "tabs";

    CPropertiesSheet(const QString& caption, QWidget* parent, int selectPage, COptionsHost& host);
    ~CPropertiesSheet() override;

    // Pages in tab order.
    int GetPageCount() const { return m_pages.size(); }
    CPropertyPage* GetPage(int index) const { return m_pages.value(index); }
    QTabWidget* GetTabControl() const { return m_wndTabs; }
    QPushButton* GetApplyButton() const { return m_wndApply; }

    // Applies every page that has been shown; false when one refused.
    bool ApplyShownPages();

private:
    void OnPageShown(int index);
    void OnOK();
    void OnApplyNow();
    void UpdateApplyButton();

    // The pages, constructed in this order.
    CPageGeneral* m_pageGeneral;
    CPageGeneralMore* m_pageGeneralMore;
    CPageFileFilter* m_pageFileFilter;
    CPageSyntaxColour* m_pageSyntaxColour;
    CPageVersion* m_pageVersion;
    QList<CPropertyPage*> m_pages;
    QTabWidget* m_wndTabs = nullptr;
    QPushButton* m_wndApply = nullptr;
};
