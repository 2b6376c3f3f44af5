#include "hex/HexFrame.h"

#include <QMdiArea>

// A frame that comes up at the top of the document area comes up maximised; one further down the
// stack keeps the state it was given. Maximising shows the frame again from inside, hence the guard.
void CHexFrame::setVisible(bool visible) {
    if (visible && !m_bMaximising && !isVisible() && !isMaximized() && IsTopmostChild()) {
        m_bMaximising = true;
        showMaximized();
        m_bMaximising = false;
    }
    CMDIChildWnd::setVisible(visible);
}

bool CHexFrame::IsTopmostChild() const {
    const QMdiArea* area = mdiArea();
    if (!area) return false;
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    return !stack.isEmpty() && stack.last() == this;
}
