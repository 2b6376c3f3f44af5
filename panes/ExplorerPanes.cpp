/*
 * Keeps the four panes in one function-local set of QPointers that the accessors fill on demand.
 * Detaching unparents a pane but keeps its pointer, while releasing deletes it, so the next
 * accessor call builds a new one.
 */
#include "panes/ExplorerPanes.h"

#include "panes/FileSysTreeCtrl.h"
#include "panes/SolutionBarList.h"
#include "panes/SolutionBarProjTree.h"
#include "panes/SolutionBarTemplateTree.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

struct Panes {
    QPointer<CFileSysTreeCtrl> fileExplorer;
    QPointer<CSolutionBarProjTree> projectExplorer;
    QPointer<CSolutionBarTemplateTree> codeLibrary;
    QPointer<CSolutionBarList> listExplorer;
};

Panes& ThePanes() {
    static Panes panes;
    return panes;
}

// Widgets must go before the application object does.
template <typename T>
T& Get(QPointer<T>& pane) {
    // One static per pane type: the release routine is registered once for each type asked for,
    // and repeated runs find null pointers.
    static const bool registered = (qAddPostRoutine(ReleaseExplorerPanes), true);
    (void)registered;
    // A pane deleted along with its parent reads as null here and is made anew.
    if (!pane) pane = new T;
    return *pane;
}

template <typename T>
void Detach(const QPointer<T>& pane, QWidget* from) {
    // A pane never made, or not below this window, is left alone.
    if (pane && from && from->isAncestorOf(pane)) {
        pane->hide();
        // Qt deletes children with their parent, so the pane must have none by then.
        pane->setParent(nullptr);
    }
}

template <typename T>
void Release(QPointer<T>& pane) {
    delete pane.data();
    pane = nullptr;
}

}  // namespace

CFileSysTreeCtrl& GetFileExplorer() {
    return Get(ThePanes().fileExplorer);
}

CSolutionBarProjTree& GetProjectExplorer() {
    return Get(ThePanes().projectExplorer);
}

CSolutionBarTemplateTree& GetCodeLibrary() {
    return Get(ThePanes().codeLibrary);
}

CSolutionBarList& GetListExplorer() {
    return Get(ThePanes().listExplorer);
}

void DetachExplorerPanes(QWidget* from) {
    Panes& panes = ThePanes();
    Detach(panes.fileExplorer, from);
    Detach(panes.projectExplorer, from);
    Detach(panes.codeLibrary, from);
    Detach(panes.listExplorer, from);
}

void ReleaseExplorerPanes() {
    Panes& panes = ThePanes();
    Release(panes.fileExplorer);
    Release(panes.projectExplorer);
    Release(panes.codeLibrary);
    Release(panes.listExplorer);
}
