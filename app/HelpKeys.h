#pragma once
// F1 and Shift+F1 in every window of the program: F1 that no shortcut took (in menus and dialogs)
// asks the main frame for help, Shift+F1 starts context-help mode, whose next click shows the page
// of what it hit and Escape ends.
#include <QObject>

class CMainFrame;
class QKeyEvent;
class QMouseEvent;
class QWidget;

class CHelpKeys : public QObject {
public:
    // Watches the whole application for the life of the frame.
    explicit CHelpKeys(CMainFrame& frame);
    ~CHelpKeys() override;

    void BeginMode();
    bool InMode() const { return m_bMode; }
    // Closes every open menu, so that the help window is not hidden behind one.
    static void CloseMenus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndMode();
    bool OnKey(QObject* watched, const QKeyEvent* key);
    bool OnClick(QWidget* widget, const QMouseEvent* mouse);

    CMainFrame& m_frame;
    bool m_bMode = false;
};
