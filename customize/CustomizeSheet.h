#pragma once
// The customise sheet: five pages in a fixed order, opened on the page a command asks for. Every
// change shows at once; the caller stores the customisation when the sheet closes.
#include <QDialog>

#include "customize/CustomizeHost.h"

class CCreateToolbarsPage;
class CEditToolbarsPage;
class CKeyboardPage;
class CPresentationPage;
class CToolsPage;
class QTabWidget;

class CCustomizeSheet : public QDialog {
    Q_OBJECT
public:
    enum Page { PageCreateToolbars, PageEditToolbars, PageKeyboard, PageTools, PagePresentation, PageCount };

    CCustomizeSheet(CCustomizeHost& host, int activePage, QWidget* parent = nullptr);

    int GetActivePage() const;
    QTabWidget* GetTabs() const { return m_tabs; }
    CCreateToolbarsPage* GetCreateToolbarsPage() const { return m_createToolbars; }
    CEditToolbarsPage* GetEditToolbarsPage() const { return m_editToolbars; }
    CKeyboardPage* GetKeyboardPage() const { return m_keyboard; }
    CToolsPage* GetToolsPage() const { return m_tools; }
    CPresentationPage* GetPresentationPage() const { return m_presentation; }

private:
    QTabWidget* m_tabs;
    CCreateToolbarsPage* m_createToolbars;
    CEditToolbarsPage* m_editToolbars;
    CKeyboardPage* m_keyboard;
    CToolsPage* m_tools;
    CPresentationPage* m_presentation;
};
