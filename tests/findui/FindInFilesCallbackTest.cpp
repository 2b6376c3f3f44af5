/*
 * Calls CFindInFilesCallback the way a search does and watches its Qt signals. The calls leave
 * their reports queued, so the receivers run only when the test spins the event loop, in the order
 * of the calls and on the application object's thread. The second test destroys the callback with
 * a report still queued and expects silence.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <thread>
#include <vector>

#include "findui/FindInFilesCallback.h"

namespace {

struct Received {
    QString what;
    bool onUiThread;
};

// Hits, report lines and the end reach the user-interface thread in the order the worker sent them.
TEST(FindInFilesCallbackTest, ReportsFromAWorkerArriveInOrderOnTheUiThread) {
    CFindInFilesCallback callback;
    std::vector<Received> received;
    // Evaluated inside each receiver, so it records the thread of delivery rather than the thread
    // of the call.
    auto onUi = [] { return QThread::currentThread() == QCoreApplication::instance()->thread(); };
    QObject::connect(&callback, &CFindInFilesCallback::textReported, [&](const QString& text) {
        received.push_back({"text " + text, onUi()});
    });
    QObject::connect(
        &callback, &CFindInFilesCallback::matchReported,
        [&](const QString& path, const QString& line, quint32 number, quint32 column) {
            received.push_back(
                {QStringLiteral("hit %1 %2 %3 %4").arg(path, line).arg(number).arg(column), onUi()});
        });
    QObject::connect(&callback, &CFindInFilesCallback::searchFinished, [&] {
        received.push_back({"end", onUi()});
    });

    constexpr int kHits = 2000;
    std::thread worker([&callback] {
        callback.OnText(u"header");
        // A null text must produce no report: header, 2000 hits, totals and end make the kHits + 3
        // entries expected below.
        callback.OnText(nullptr);
        for (int i = 0; i < kHits; ++i) {
            // The string dies with each pass of the loop while delivery comes later, so the
            // expected rows hold only if the text is copied during the call.
            const std::u16string line = u"line " + std::u16string(1, char16_t(u'a' + i % 26)) + u"\r\n";
            callback.OnMatch(u"/f/\u00e9.txt", 0, i + 1, i % 7, line.c_str());
        }
        callback.OnText(u"totals");
        callback.OnFinished();
    });
    worker.join();
    // Nothing reaches the receivers before the user-interface thread runs its events.
    EXPECT_TRUE(received.empty());
    // "end" is sent last, so once it is at the back everything before it has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty() && received.back().what == "end"; }, 10000));

    ASSERT_EQ(received.size(), size_t(kHits + 3));
    EXPECT_EQ(received.front().what, "text header");
    for (int i = 0; i < kHits; ++i) {
        // For i = 27 the letter is 'b' (27 % 26 = 1), the line number 28 and the column 6 (27 %
        // 7), found at index 28 behind the header.
        const QString line = QStringLiteral("line %1\r\n").arg(QChar(u'a' + i % 26));
        EXPECT_EQ(received[size_t(i + 1)].what,
                  QStringLiteral("hit /f/\u00e9.txt %1 %2 %3").arg(line).arg(i + 1).arg(i % 7));
    }
    EXPECT_EQ(received[size_t(kHits + 1)].what, "text totals");
    for (const Received& r : received) EXPECT_TRUE(r.onUiThread);
}

// A receiver destroyed with reports still queued drops them instead of delivering to nothing.
TEST(FindInFilesCallbackTest, QueuedReportsDieWithTheReceiver) {
    int delivered = 0;
    {
        CFindInFilesCallback callback;
        QObject::connect(&callback, &CFindInFilesCallback::textReported, [&] { ++delivered; });
        callback.OnText(u"pending");
    }
    QTest::qWait(20);
    EXPECT_EQ(delivered, 0);
}

}  // namespace
