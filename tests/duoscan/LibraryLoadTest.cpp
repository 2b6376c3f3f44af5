/*
 * Checks that the compare window's class is registered only while its library is loaded: before
 * loading it is absent, after loading a window can be created and answers a message, and after
 * unloading the class is gone.
 */
#include "duoscan/CompareWin.h"

#include "platform/Window.h"
#include "platform/WindowClassRegistry.h"

#include <gtest/gtest.h>
#include <QLibrary>
#include <QWidget>
#include <memory>

namespace {

// The program links nothing of duoscan: loading the library by path is what registers its class.
TEST(DuoscanLibrary, LoadingRegistersCompareWinAndUnloadingUnregistersIt) {
    EXPECT_FALSE(platform::IsWindowClassRegistered(COMPAREWIN_CLASS_NAME));
    QLibrary library(QString::fromUtf8(DUOSCAN_LIBRARY_PATH));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    EXPECT_TRUE(platform::IsWindowClassRegistered(COMPAREWIN_CLASS_NAME));
    {
        // The window's code lives in the library, so this block destroys it before the unload.
        // Being declared after parent, window goes first, and parent has no child left to delete a
        // second time.
        QWidget parent;
        std::unique_ptr<QWidget> window(platform::CreateWindowOfClass(COMPAREWIN_CLASS_NAME, &parent, 5005));
        ASSERT_TRUE(window);
        EXPECT_EQ(platform::GetWindowId(window.get()), 5005u);
        EXPECT_EQ(platform::SendMessage(window.get(), CMPWM_HASSELECTION), 0);
    }
    ASSERT_TRUE(library.unload());
    EXPECT_FALSE(platform::IsWindowClassRegistered(COMPAREWIN_CLASS_NAME));
}

}  // namespace
