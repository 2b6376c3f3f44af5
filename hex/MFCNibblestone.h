#pragma once
// The wrapper of a hex view's "NibblestoneWin" window: one operation per message of the window's
// contract, each sending it and returning its result, and the hex view's context menu shown on a
// right button press before the window sees the press.
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/Window.h"

class QAction;
class QMenu;
class QWidget;

class CMFCNibblestone : public QObject {
public:
    static constexpr std::uintptr_t kControlId = 1;

    // Runs a context menu and returns the chosen item; the default shows it and waits.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;

    CMFCNibblestone() = default;
    ~CMFCNibblestone() override;

    // Creates the window as a child of parent; false when the class is missing or its window
    // cannot be made.
    bool Create(QWidget* parent);
    void DestroyWindow();
    QWidget* GetWindow() const { return m_hWnd; }

    std::uint32_t GetPos() const;
    void SetPos(std::uint32_t offset);
    void SetSel(std::uint32_t start, std::uint32_t length);
    // True when the window loaded or wrote the file; GetErrorText says why it did not.
    bool OpenFile(const QString& path);
    bool SaveFile(const QString& path);
    QString GetErrorText() const;
    bool GetPasteState() const;
    bool GetModify() const;
    void Init(int value);
    bool GetInsertMode() const;
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void ScrollTo(std::uint32_t offset);
    std::uint32_t GetLength() const;
    bool SetSearch(const std::uint8_t* pattern, std::uint32_t length, bool searchUp, bool matchCase);
    bool FindNext(std::uint32_t& offset, std::uint32_t start, bool searchUp);
    bool HasSelection() const;
    // Each sends the clipboard message, then HXWM_CLIPBOARDDONE when it returned 0.
    platform::LRESULT Cut();
    platform::LRESULT Copy();
    platform::LRESULT Paste();

    void SetContextMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::LRESULT Send(platform::UINT message, platform::WPARAM wParam = 0,
                           platform::LPARAM lParam = 0) const;
    platform::LRESULT SendClipboard(platform::UINT message);
    void ShowContextMenu(const QPoint& globalPosition);

    QPointer<QWidget> m_hWnd;
    MenuRunner m_menuRunner;
};
