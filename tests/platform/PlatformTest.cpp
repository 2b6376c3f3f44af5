/*
 * Runs the seams that let QWidget code work with window classes, messages, notifications and
 * message boxes. A registered factory makes a widget by class name; messages and notifications
 * reach widgets that also implement a handler interface, and the answer travels back to the
 * sender. Registered classes and the message box handler outlive a single call, so the tests
 * remove what they set.
 */
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "platform/WindowClassRegistry.h"

#include <gtest/gtest.h>
#include <QWidget>
#include <memory>
#include <thread>

namespace {

class EchoWindow : public QWidget, public platform::MessageWindow {
public:
    using QWidget::QWidget;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        last = {message, wParam, lParam};
        // Echoes wParam so the sender can check that the full value went both ways.
        return static_cast<platform::LRESULT>(wParam);
    }
    struct Call {
        platform::UINT message;
        platform::WPARAM w;
        platform::LPARAM l;
    } last{};
};

class Sink : public QWidget, public platform::NotifySink {
public:
    platform::LRESULT OnNotify(platform::NMHDR* header) override {
        codes.push_back(header->code);
        // An arbitrary value that shows the sink's own answer comes back.
        return 7;
    }
    std::vector<int> codes;
};

TEST(WindowClassRegistry, RegistersCreatesAndUnregisters) {
    EXPECT_FALSE(platform::RegisterWindowClass("", [](QWidget* p) { return new QWidget(p); }));
    ASSERT_TRUE(platform::RegisterWindowClass("EchoWin", [](QWidget* p) { return new EchoWindow(p); }));
    // A name already taken is refused, and so is the empty name above.
    EXPECT_FALSE(platform::RegisterWindowClass("EchoWin", [](QWidget* p) { return new EchoWindow(p); }));
    QWidget parent;
    // The parent owns the new widget and deletes it, so the test must not.
    QWidget* w = platform::CreateWindowOfClass("EchoWin", &parent, 255);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &parent);
    EXPECT_EQ(platform::GetWindowId(w), 255u);
    EXPECT_EQ(platform::CreateWindowOfClass("NoSuchWin", &parent), nullptr);
    EXPECT_TRUE(platform::UnregisterWindowClass("EchoWin"));
    EXPECT_FALSE(platform::IsWindowClassRegistered("EchoWin"));
}

TEST(SendMessage, CarriesPointerWidthValues) {
    EchoWindow w;
    int payload = 0;
    // A pointer is the widest value a message carries; passing through a 32-bit type would cut it
    // on a 64-bit system. The -1 checks that the sign survives.
    const auto ptr = reinterpret_cast<platform::WPARAM>(&payload);
    EXPECT_EQ(platform::SendMessage(&w, 3000, ptr, -1), static_cast<platform::LRESULT>(ptr));
    EXPECT_EQ(w.last.l, -1);
    QWidget plain;
    EXPECT_EQ(platform::SendMessage(&plain, 3000, 1, 1), 0);
    EXPECT_EQ(platform::SendMessage(nullptr, 3000, 1, 1), 0);
}

TEST(SendNotify, ReachesNearestSinkAncestor) {
    Sink sink;
    auto* middle = new QWidget(&sink);
    auto* child = new QWidget(middle);
    // The sender sits two levels below the sink, and the plain widget between them has to be
    // passed over.
    platform::NMHDR header{child, 1, -1024};
    EXPECT_EQ(platform::SendNotify(header), 7);
    ASSERT_EQ(sink.codes.size(), 1u);
    EXPECT_EQ(sink.codes[0], -1024);
}

TEST(MessageBoxSeam, AnswersFromHandlerOnAnyThreadAndDefaultsWithout) {
    platform::SetMessageBoxHandler({});
    EXPECT_EQ(platform::MessageBox("x", nullptr, platform::MB_YESNOCANCEL), platform::IDCANCEL);
    EXPECT_EQ(platform::MessageBox("x", nullptr, platform::MB_ABORTRETRYIGNORE), platform::IDABORT);

    std::string seenCaption;
    platform::SetMessageBoxHandler([&](const std::string&, const std::string& caption, unsigned) {
        seenCaption = caption;
        return platform::IDYES;
    });
    int answer = 0;
    std::thread worker([&] { answer = platform::MessageBox("Go on?", nullptr, platform::MB_YESNO); });
    // Joining first makes the worker's writes to answer and seenCaption visible here without a
    // lock.
    worker.join();
    EXPECT_EQ(answer, platform::IDYES);
    EXPECT_EQ(seenCaption, "Scrivora");
    platform::MessageBox("x", "", platform::MB_OK);
    // An empty caption is kept; only a null one gets the default.
    EXPECT_EQ(seenCaption, "");
    // The handler refers to a local variable, so it must be gone before the test returns.
    platform::SetMessageBoxHandler({});
}

}  // namespace
