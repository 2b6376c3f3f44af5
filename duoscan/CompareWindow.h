#pragma once
// The "CompareWin" window: a scroll area that answers the comparison messages (running a
// comparison on the user-interface thread) and hands its events to its CListingView.
#include "duoscan/CompareWin.h"
#include "duoscan/ListingView.h"

#include "platform/Window.h"

#include <QAbstractScrollArea>

namespace duoscan {

class CCompareWindow : public QAbstractScrollArea, public platform::MessageWindow {
public:
    explicit CCompareWindow(QWidget* parent = nullptr);

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    CListingView& View() { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The view moves the contents itself.
    void scrollContentsBy(int, int) override {}

private:
    platform::LRESULT Compare(const CompareRequest* request);
    void OnScrollAction(bool vertical, int action);

    CListingView m_view;
};

}  // namespace duoscan
