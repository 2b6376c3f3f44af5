// The vertical scroll bar over more rows than an int holds.
#include <gtest/gtest.h>

#include "nibblestone/ScrollMapping.h"

using nibblestone::CScrollMapping;

namespace {

TEST(ScrollMappingTest, RowsAreStepsUpToTheLimitAndScaledBeyondIt) {
    const CScrollMapping small(1000, 1 << 20);
    EXPECT_FALSE(small.IsScaled());
    EXPECT_EQ(small.Maximum(), 1000);
    EXPECT_EQ(small.ValueOf(437), 437);
    EXPECT_EQ(small.RowOf(437), 437u);

    const std::uint64_t maxTop = std::uint64_t{1} << 40;
    // The 2^40 rows share 2^20 bar values, so each step covers 2^20 rows and a quarter of the bar
    // stands for row 2^38.
    const CScrollMapping large(maxTop, 1 << 20);
    EXPECT_TRUE(large.IsScaled());
    EXPECT_EQ(large.Maximum(), 1 << 20);
    EXPECT_EQ(large.ValueOf(0), 0);
    EXPECT_EQ(large.ValueOf(maxTop), large.Maximum());
    EXPECT_EQ(large.ValueOf(maxTop / 2), large.Maximum() / 2);
    EXPECT_EQ(large.RowOf(large.Maximum()), maxTop) << "the bar's end shows the last rows";
    EXPECT_EQ(large.RowOf(large.Maximum() / 4), maxTop / 4);
    for (int value : {1, 12345, (1 << 20) - 1}) {
        // A value turned into a row and back must return unchanged, or the bar would shift when it
        // is set from the row it selected. Neighbouring values must also give different rows.
        EXPECT_EQ(large.ValueOf(large.RowOf(value)), value);
        EXPECT_LT(large.RowOf(value - 1), large.RowOf(value));
    }
}

}  // namespace
