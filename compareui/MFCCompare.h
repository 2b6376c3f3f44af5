#pragma once
// The wrapper of a view's "CompareWin" window: creates it, sends it the comparison request and the
// Edit commands, and shows the compare view's context menu over it.
#include "platform/Window.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

class CMFCCompare : public QObject {
public:
    static constexpr std::uintptr_t kControlId = 5005;

    // Runs a context menu and returns the chosen item; the default shows it and waits.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;

    CMFCCompare() = default;
    ~CMFCCompare() override;

    // Creates the window as a child of parent; false when the class is missing or its window
    // cannot be made.
    bool Create(QWidget* parent);
    void DestroyWindow();
    QWidget* GetWindow() const { return m_hWnd; }

    // Compares the files into the output file (all paths as the file system names them) and shows
    // the listing; true when the window loaded it.
    bool Compare(const QByteArray& first, const QByteArray& second, const QByteArray& output);
    bool HasSelection() const;
    void Copy();
    void SelectAll();

    void SetContextMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::LRESULT Send(platform::UINT message, platform::WPARAM wParam = 0);
    void ShowContextMenu(const QPoint& globalPosition);

    QPointer<QWidget> m_hWnd;
    MenuRunner m_menuRunner;
};
