/*
 * Checks which events let the application's idle work run. The first test asks
 * IsIdleAdmittingEvent directly; the second runs the engine with an application class that
 * forwards to the same function and counts its idle runs. Events are sent to a widget, then a
 * short event loop gives the engine its idle moment, so the counter shows which events earned a
 * run.
 */
#include "framework/IdleAdmission.h"
#include "framework/IdleEngine.h"
#include "framework/WinApp.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

TEST(IdleAdmissionTest, Table) {
    struct Case {
        QEvent::Type type;
        bool withoutRefresh;
        bool withRefresh;
    };
    // The refresh flag changes the answer only for the three key events. The rows above them are
    // refused and the rows below them admitted whatever the flag says.
    const Case cases[] = {
        {QEvent::MouseMove, false, false},
        {QEvent::HoverMove, false, false},
        {QEvent::HoverEnter, false, false},
        {QEvent::Enter, false, false},
        {QEvent::CursorChange, false, false},
        {QEvent::Timer, false, false},
        {QEvent::Paint, false, false},
        {QEvent::LayoutRequest, false, false},
        {QEvent::DeferredDelete, false, false},
        {QEvent::UpdateRequest, false, false},
        {QEvent::KeyPress, false, true},
        {QEvent::KeyRelease, false, true},
        {QEvent::ShortcutOverride, false, true},
        {QEvent::MouseButtonPress, true, true},
        {QEvent::MouseButtonRelease, true, true},
        {QEvent::FocusIn, true, true},
        {QEvent::WindowActivate, true, true},
        {QEvent::Close, true, true},
        {QEvent::MetaCall, true, true},
        {QEvent::Wheel, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::IsIdleAdmittingEvent(c.type, false), c.withoutRefresh) << c.type;
        EXPECT_EQ(framework::IsIdleAdmittingEvent(c.type, true), c.withRefresh) << c.type;
    }
}

class CountingApp : public CWinApp {
public:
    bool OnIdle(int) override {
        ++idleRuns;
        // False asks for no further idle call, so an admitted event leads to one run and not to a
        // series.
        return false;
    }
    bool IsIdleMessage(QObject*, QEvent* event) override {
        return framework::IsIdleAdmittingEvent(event->type(), refresh);
    }
    int idleRuns = 0;
    bool refresh = false;
};

// Idle work needs a running loop; the single-shot timer ends it after 30 ms.
void RunLoopBriefly() {
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(IdleEngineTest, RunsOnceForAdmittedEventsAndNeverForMouseMovesOrTimers) {
    CountingApp app;
    QWidget widget;
    app.StartIdleEngine();
    RunLoopBriefly();
    EXPECT_EQ(app.idleRuns, 1);  // the first idle moment after start

    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    for (int i = 0; i < 5; ++i) QApplication::sendEvent(&widget, &move);
    QTimer ticking;
    // A timer firing every millisecond keeps the loop busy, and neither it nor the five moves may
    // raise the count.
    ticking.start(1);
    RunLoopBriefly();
    ticking.stop();
    EXPECT_EQ(app.idleRuns, 1);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&widget, &key);
    RunLoopBriefly();
    EXPECT_EQ(app.idleRuns, 1);

    app.refresh = true;
    // Two admitted keys arrive before the loop runs, and they share one idle run: the count goes
    // from 1 to 2, not to 3.
    QApplication::sendEvent(&widget, &key);
    QApplication::sendEvent(&widget, &key);
    RunLoopBriefly();
    EXPECT_EQ(app.idleRuns, 2);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // With the flag off again a mouse press still counts, unlike the key before.
    app.refresh = false;
    QApplication::sendEvent(&widget, &press);
    RunLoopBriefly();
    EXPECT_EQ(app.idleRuns, 3);
    app.StopIdleEngine();
}

}  // namespace
