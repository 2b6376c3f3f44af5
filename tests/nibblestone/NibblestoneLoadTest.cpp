/*
 * Loads the library at run time and checks that its window class is registered with the load,
 * creates a child under the given parent and disappears with the unload.
 */
#include "platform/WindowClassRegistry.h"

#include <gtest/gtest.h>
#include <QLibrary>
#include <QWidget>
#include <memory>

namespace {

TEST(NibblestoneLoadTest, LoadingRegistersTheWindowClassAndUnloadingRemovesIt) {
    ASSERT_FALSE(platform::IsWindowClassRegistered("NibblestoneWin"));
    QLibrary library(NIBBLESTONE_PATH);
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    EXPECT_TRUE(platform::IsWindowClassRegistered("NibblestoneWin"));
    QWidget parent;
    std::unique_ptr<QWidget> child(platform::CreateWindowOfClass("NibblestoneWin", &parent, 7));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parentWidget(), &parent);
    // The child's code lives in the library, so it must go before the unload.
    child.reset();
    ASSERT_TRUE(library.unload());
    EXPECT_FALSE(platform::IsWindowClassRegistered("NibblestoneWin"));
}

}  // namespace
