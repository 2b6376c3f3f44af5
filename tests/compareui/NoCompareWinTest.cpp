#include "tests/compareui/CompareTestSupport.h"

#include "platform/WindowClassRegistry.h"

namespace comparetest {
namespace {

using NoCompareWinTest = CompareTest;

// The comparison library is not loaded here, so "CompareWin" is unknown.
TEST_F(NoCompareWinTest, AViewWithoutItsWindowIsNotCreatedAndLeavesNoFrame) {
    ASSERT_FALSE(platform::IsWindowClassRegistered("CompareWin"));
    OpenMain();
    EXPECT_EQ(NewCompareDocument(), nullptr);
    Settle();
    EXPECT_TRUE(m_main->GetChildFrames().isEmpty());
    EXPECT_TRUE(m_template->GetDocuments().isEmpty());
}

}  // namespace
}  // namespace comparetest
