#pragma once
// The main frame's seven-pane status bar: the message pane, whose messages give way to "Ready"
// after a while, the caret position, insert mode and lock-key panes, and the progress bar.
#include <QString>
#include <array>

class QLabel;
class QProgressBar;
class QStatusBar;

class CStatusPanes {
public:
    enum StatusPane {
        PaneMessage,
        PanePosition,
        PaneInsert,
        PaneCaps,
        PaneNum,
        PaneScroll,
        PaneProgress,
        PaneCount
    };

    // How long a message stays in the first pane before it gives way to "Ready".
    static constexpr int kMessageTimeoutMs = 5000;

    // Adds the panes to the bar, which owns them.
    explicit CStatusPanes(QStatusBar& bar);

    // A message in the first pane lasts until a menu or toolbar prompt replaces it or its time is
    // up; the other panes keep their text until it is replaced.
    void SetText(int pane, const QString& text);
    QString GetText(int pane) const;
    // maximum and position are in the same unit; inactive resets the bar.
    void SetProgress(bool active, int maximum, int position);
    // Caps, Num and Scroll show whether their keys are locked.
    void UpdateLockIndicators();

private:
    QStatusBar& m_bar;
    std::array<QLabel*, PaneProgress> m_panes = {};
    QProgressBar* m_wndProgress = nullptr;
    bool m_bProgressActive = false;
};
