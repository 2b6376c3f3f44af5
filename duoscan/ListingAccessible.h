#pragma once
// The accessible object of a "CompareWin" window: the listing's text, caret and selection through
// Qt's accessible text interface, read a line at a time, so a screen reader reads its lines and words.
#include "duoscan/ListingCharacters.h"

#include <QAccessibleWidget>

#include "platform/TextPieces.h"

namespace duoscan {

class CCompareWindow;
class CListingView;

// Makes every "CompareWin" window's accessible object this one; once is enough.
void InstallListingAccessible();
// Tells a screen reader, if one runs, where the caret and the selection of window's listing are.
void ReportListingCaret(CCompareWindow& window);

class CListingAccessible : public QAccessibleWidget, public platform::CAccessibleTextPieces {
public:
    explicit CListingAccessible(CCompareWindow& window);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    // The listing's selection follows its own keys and mouse only.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    using QAccessibleWidget::text;

private:
    CCompareWindow& Window() const;
    CListingView& View() const;
    CListingCharacters& Characters() const;
    void BoundsAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start,
                  int* end) const override;
};

}  // namespace duoscan
