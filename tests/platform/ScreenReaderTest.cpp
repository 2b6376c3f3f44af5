#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include "platform/ScreenReader.h"
#include "tests/support/A11yStatusBus.h"

namespace {

using platform::CScreenReader;

// Qt's bridge stays connected whenever the accessibility bus exists, so its switch is on throughout;
// the bus's status alone says whether a screen reader listens.
class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch's change is what the watcher hears, so it must exist by then.
        Reader().Follow(QString());
        QAccessible::setActive(true);
        if (m_bus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
    }
    void TearDown() override {
        Reader().Follow(QString());
        QAccessible::setActive(false);
    }
    static CScreenReader& Reader() { return CScreenReader::Instance(); }
    static bool Becomes(bool on) {
        return QTest::qWaitFor([on] { return Reader().IsOn() == on; }, 5000);
    }
    testsupport::CA11yStatusBus m_bus;
};

TEST_F(ScreenReader, FollowsTheStatusAsItChanges) {
    ASSERT_TRUE(m_bus.Serve(false, false));
    Reader().Follow(m_bus.Address());
    QTest::qWait(200);
    EXPECT_FALSE(Reader().IsOn());

    QSignalSpy changed(&Reader(), &CScreenReader::Changed);
    // A screen reader starting switches both on; the launcher leaves IsEnabled on when it stops.
    m_bus.Set(QStringLiteral("IsEnabled"), true);
    m_bus.Set(QStringLiteral("ScreenReaderEnabled"), true);
    EXPECT_TRUE(Becomes(true));
    m_bus.Set(QStringLiteral("ScreenReaderEnabled"), false);
    EXPECT_TRUE(Becomes(false));
    m_bus.Set(QStringLiteral("ScreenReaderEnabled"), true);
    EXPECT_TRUE(Becomes(true));
    m_bus.Set(QStringLiteral("ScreenReaderEnabled"), false);
    EXPECT_TRUE(Becomes(false));
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(0).at(0).toBool(), true);
    EXPECT_EQ(changed.at(1).at(0).toBool(), false);
}

TEST_F(ScreenReader, AReaderAlreadyRunningIsReadAtStart) {
    ASSERT_TRUE(m_bus.Serve(true, false));
    Reader().Follow(m_bus.Address());
    EXPECT_TRUE(Becomes(true));
    // Qt's switch going off (the bridge gone) silences it whatever the bus says.
    QAccessible::setActive(false);
    EXPECT_FALSE(Reader().IsOn());
    QAccessible::setActive(true);
    EXPECT_TRUE(Reader().IsOn());
}

// Only the status service's owner speaks for it: a change announced by anyone else on the bus from
// the same path is not heard.
TEST_F(ScreenReader, AnAnnouncementFromAnotherSenderIsIgnored) {
    ASSERT_TRUE(m_bus.Serve(false, false));
    Reader().Follow(m_bus.Address());
    QTest::qWait(200);
    m_bus.AnnounceFromAnotherSender(QStringLiteral("ScreenReaderEnabled"), true);
    QTest::qWait(300);
    EXPECT_FALSE(Reader().IsOn());
    m_bus.Set(QStringLiteral("ScreenReaderEnabled"), true);
    EXPECT_TRUE(Becomes(true));
}

// Where nothing on the bus tells, Qt's own switch decides, as it does with no session bus at all.
TEST_F(ScreenReader, WithoutAStatusQtsSwitchDecides) {
    Reader().Follow(m_bus.Address());
    EXPECT_TRUE(Becomes(true));
    QAccessible::setActive(false);
    EXPECT_FALSE(Reader().IsOn());

    QAccessible::setActive(true);
    ASSERT_TRUE(m_bus.Serve(false, false));
    EXPECT_TRUE(Becomes(false));
    m_bus.Withdraw();
    EXPECT_TRUE(Becomes(true));

    Reader().Follow(QString());
    EXPECT_TRUE(Reader().IsOn());
    QAccessible::setActive(false);
    EXPECT_FALSE(Reader().IsOn());
}

}  // namespace
