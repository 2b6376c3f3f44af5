#pragma once
// What the explorer bar asks of each of its panes. A pane is one object for the life of the
// program (made by its accessor, see ExplorerPanes.h); its window lives in the bar that holds it.
class QWidget;

class CExplorerPane {
public:
    virtual ~CExplorerPane() = default;

    // Makes the pane's window a child of the parent, set up for use the first time; false when it
    // cannot be created (the bar then fails its own creation).
    virtual bool CreatePane(QWidget* parent) = 0;
    // The window the bar shows in the pane's tab.
    virtual QWidget* GetPaneWindow() = 0;
};
