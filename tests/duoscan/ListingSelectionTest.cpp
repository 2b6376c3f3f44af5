// The caret and selection of a listing window, driven without a window: keys wrap at line ends,
// Shift extends from the caret, a drag from the press, and the painted columns follow.
#include "duoscan/ListingSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace duoscan {
namespace {

using Columns = std::pair<int64_t, int64_t>;

class Lines final : public CListingLines {
public:
    explicit Lines(std::vector<int64_t> lengths) : m_lengths(std::move(lengths)) {}
    int64_t LineCount() const override { return static_cast<int64_t>(m_lengths.size()); }
    int64_t VisibleLength(int64_t line) override { return m_lengths[static_cast<size_t>(line)]; }

private:
    std::vector<int64_t> m_lengths;
};

TEST(ListingSelection, CaretKeysWrapAtLineEndsAndStopAtTheListingsEnds) {
    Lines lines({3, 1, 5});
    CListingSelection selection(lines);
    struct Step {
        ListingPosition from;
        ListingPosition (CListingSelection::*move)();
        ListingPosition to;
    } steps[] = {
        {{0, 0}, &CListingSelection::Left, {0, 0}},   // nothing before the start
        {{0, 1}, &CListingSelection::Left, {3, 0}},   // to the end of the line above
        {{3, 0}, &CListingSelection::Right, {0, 1}},  // past the end to the next line's start
        {{5, 2}, &CListingSelection::Right, {5, 2}},  // nothing after the end
        {{3, 0}, &CListingSelection::Down, {1, 1}},   // kept within a shorter line
        {{1, 1}, &CListingSelection::Up, {1, 0}},    {{0, 0}, &CListingSelection::Up, {0, 0}},
        {{4, 2}, &CListingSelection::Down, {4, 2}},
    };
    for (const Step& step : steps) {
        selection.MoveCaret(step.from);
        EXPECT_EQ((selection.*step.move)(), step.to) << step.from.column << "," << step.from.line;
    }
    selection.MoveCaret({1, 1});
    EXPECT_EQ(selection.LineEnd(false), (ListingPosition{1, 1}));
    EXPECT_EQ(selection.LineEnd(true), (ListingPosition{5, 2}));
}

TEST(ListingSelection, ShiftKeysExtendFromTheCaretAndAPlainKeyDropsTheSelection) {
    Lines lines({4, 4, 4});
    CListingSelection selection(lines);
    selection.MoveCaret({2, 0});
    EXPECT_FALSE(selection.BeginKeyMove(true));
    selection.MoveCaret(selection.Down());
    EXPECT_TRUE(selection.EndKeyMove());
    EXPECT_EQ(selection.Anchor(), (ListingPosition{2, 0}));
    EXPECT_EQ(selection.End(), (ListingPosition{2, 1}));
    EXPECT_TRUE(selection.HasSelection());
    // A second Shift key goes on from the same anchor.
    EXPECT_FALSE(selection.BeginKeyMove(true));
    selection.MoveCaret(selection.Down());
    selection.EndKeyMove();
    EXPECT_EQ(selection.Anchor(), (ListingPosition{2, 0}));
    EXPECT_EQ(selection.End(), (ListingPosition{2, 2}));

    EXPECT_TRUE(selection.BeginKeyMove(false));
    EXPECT_FALSE(selection.HasSelection());
    selection.MoveCaret(selection.Up());
    EXPECT_FALSE(selection.EndKeyMove());
    EXPECT_FALSE(selection.Anchor().IsSet());
}

TEST(ListingSelection, ADragSelectsFromThePressAndShiftGoesOnFromItsAnchor) {
    Lines lines({6, 6, 6});
    CListingSelection selection(lines);
    selection.Drag({3, 1});  // no press, no selection
    EXPECT_FALSE(selection.HasSelection());
    selection.Press({4, 0});
    EXPECT_FALSE(selection.HasSelection());  // a click selects nothing
    selection.Drag({5, 1});
    selection.Release();
    EXPECT_EQ(selection.Caret(), (ListingPosition{5, 1}));
    selection.Drag({1, 2});  // released: no longer moves
    EXPECT_EQ(selection.End(), (ListingPosition{5, 1}));
    EXPECT_FALSE(selection.BeginKeyMove(true));
    selection.MoveCaret(selection.Down());
    selection.EndKeyMove();
    EXPECT_EQ(selection.Anchor(), (ListingPosition{4, 0}));
    EXPECT_EQ(selection.End(), (ListingPosition{5, 2}));
}

TEST(ListingSelection, SelectedColumnsRunFromTheEarlierEndToTheCellUnderTheLater) {
    Lines lines({6, 2, 6});
    CListingSelection selection(lines);
    selection.Press({4, 2});
    selection.Drag({1, 0});  // backwards: the ends are ordered
    EXPECT_EQ(selection.Ordered(), (std::pair{ListingPosition{1, 0}, ListingPosition{4, 2}}));
    EXPECT_EQ(selection.SelectedColumns(0), Columns(1, 6));
    EXPECT_EQ(selection.SelectedColumns(1), Columns(0, 2));
    EXPECT_EQ(selection.SelectedColumns(2), Columns(0, 5));
    selection.Reset();
    EXPECT_EQ(selection.SelectedColumns(0), Columns(0, 0));
    EXPECT_EQ(selection.Caret(), (ListingPosition{0, 0}));
    selection.SelectAll();
    EXPECT_EQ(selection.Ordered(), (std::pair{ListingPosition{0, 0}, ListingPosition{6, 2}}));
}

TEST(ListingSelection, AutoScrollStepsTheEndWithinTheListing) {
    Lines lines({2, 2, 2});
    CListingSelection selection(lines);
    selection.Press({1, 1});
    selection.StepEndLine(1);
    selection.StepEndLine(1);
    EXPECT_EQ(selection.End(), (ListingPosition{1, 2}));
    EXPECT_EQ(selection.Caret(), selection.End());
    for (int i = 0; i < 4; ++i) selection.StepEndLine(-1);
    EXPECT_EQ(selection.End(), (ListingPosition{1, 0}));
}

}  // namespace
}  // namespace duoscan
