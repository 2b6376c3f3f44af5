#pragma once
// The four explorer panes: one object each for the life of the program, made by the first call
// of its accessor. Their windows live in the explorer bar; the objects outlive it.
class CFileSysTreeCtrl;
class CSolutionBarProjTree;
class CSolutionBarTemplateTree;
class CSolutionBarList;
class QWidget;

CFileSysTreeCtrl& GetFileExplorer();
CSolutionBarProjTree& GetProjectExplorer();
CSolutionBarTemplateTree& GetCodeLibrary();
CSolutionBarList& GetListExplorer();

// Takes the panes' windows out of a window that is about to go, so they live on.
void DetachExplorerPanes(QWidget* from);
// Destroys the panes (at program end; tests start afresh with it).
void ReleaseExplorerPanes();
