// The File Properties dialog: what it shows of a file, a folder and a path that is not there, its
// size and time texts under a fixed time zone, and OK, which changes nothing but the owner's write
// permission and says so when it cannot.
#include "options/FileInfoDialog.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/ScopedUnprivileged.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

namespace {

// 5 March 2004, 09:07:02 UTC.
constexpr std::int64_t kMarch2004 = 1078477622;
// 1 July 2004, 12:00:00 UTC.
constexpr std::int64_t kJuly2004 = 1088683200;
// 31 December 2004, 23:30:00 UTC.
constexpr std::int64_t kNewYearsEve2004 = 1104535800;

// Sets the time zone for the scope.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (m_old.isNull())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", m_old.constData(), 1);
        ::tzset();
    }

private:
    QByteArray m_old;
};

class FileInfoDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = QFile::encodeName(m_dir.path());
        ASSERT_EQ(::chmod(m_root.constData(), 0755), 0);
    }

    QByteArray MakeFile(const QByteArray& name, const QByteArray& bytes, mode_t mode = 0644) const {
        const QByteArray path = m_root + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        ::close(fd);
        EXPECT_EQ(::chmod(path.constData(), mode), 0);
        return path;
    }
    static void SetTimes(const QByteArray& path, std::int64_t accessed, std::int64_t modified) {
        const timespec times[2] = {{static_cast<time_t>(accessed), 0}, {static_cast<time_t>(modified), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }
    static QString Text(const CFileInfoDialog& dialog, const char* id) {
        const auto* field = dialog.findChild<QLineEdit*>(QLatin1String(id));
        return field ? field->text() : QStringLiteral("<none>");
    }
    static QCheckBox* Box(const CFileInfoDialog& dialog, const char* id) {
        return dialog.findChild<QCheckBox*>(QLatin1String(id));
    }
    static mode_t ModeOf(const QByteArray& path) {
        struct stat st {};
        ::stat(path.constData(), &st);
        return st.st_mode & 07777;
    }

    QTemporaryDir m_dir;
    QByteArray m_root;
    testsupport::MessageBoxAnswerer m_messages;
};

TEST(FileInfoDialogTexts, TimesInTheCurrentZone) {
    const struct {
        const char* zone;
        std::int64_t time;
        const char* text;
    } cases[] = {
        {"UTC0", kMarch2004, "05 March 2004, 09:07:02"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", kMarch2004, "05 March 2004, 10:07:02"},
        {"EST5EDT,M3.2.0,M11.1.0", kJuly2004, "01 July 2004, 08:00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", kNewYearsEve2004, "01 January 2005, 00:30:00"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(CFileInfoDialog::FormatFileTime(c.time), QString::fromUtf8(c.text)) << c.zone;
    }
}

// The month is named in English as every other text of the dialog is, whatever the locale.
TEST_F(FileInfoDialogTest, MonthNamesAreEnglishUnderAnyLocale) {
    const QByteArray path = MakeFile("file", "x");
    SetTimes(path, kMarch2004, kMarch2004);
    ScopedTimeZone zone("UTC0");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CFileInfoDialog dialog(path);
    QLocale::setDefault(before);
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kModifiedName), "05 March 2004, 09:07:02");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kAccessedName), "05 March 2004, 09:07:02");
}

// At least two digits; sizes of 4 GiB and more are shown whole.
TEST(FileInfoDialogTexts, Sizes) {
    const struct {
        std::int64_t size;
        const char* text;
    } cases[] = {
        {0, "00 (bytes)"}, {5, "05 (bytes)"}, {123, "123 (bytes)"}, {4294967301LL, "4294967301 (bytes)"}};
    for (const auto& c : cases) EXPECT_EQ(CFileInfoDialog::FormatFileSize(c.size), c.text);
}

TEST_F(FileInfoDialogTest, AFileShowsItsEntry) {
    ScopedTimeZone zone("UTC0");
    const QByteArray path = MakeFile("notes.txt", "hello");
    SetTimes(path, kJuly2004, kMarch2004);
    CFileInfoDialog dialog(path);
    EXPECT_EQ(dialog.windowTitle(), "File Properties");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kNameName), "notes.txt");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kLocationName), QString::fromUtf8(m_root + '/'));
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kSizeName), "05 (bytes)");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kModifiedName), "05 March 2004, 09:07:02");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kAccessedName), "01 July 2004, 12:00:00");
    EXPECT_FALSE(Text(dialog, CFileInfoDialog::kCreatedName).isEmpty());
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kTypeName), "plain text document");
    EXPECT_FALSE(dialog.findChild<QLabel*>(CFileInfoDialog::kIconName)->pixmap().isNull());
    EXPECT_FALSE(Box(dialog, CFileInfoDialog::kReadOnlyName)->isChecked());
    QCheckBox* hidden = Box(dialog, CFileInfoDialog::kHiddenName);
    EXPECT_FALSE(hidden->isChecked());
    EXPECT_FALSE(hidden->isEnabled());
    EXPECT_FALSE(hidden->toolTip().isEmpty());
    for (const QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
        EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
    }
}

// A folder has no size of its own; a leading dot is what hides it.
TEST_F(FileInfoDialogTest, AHiddenFolderShowsSizeZeroAndTheFolderType) {
    const QByteArray path = m_root + "/.config";
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
    CFileInfoDialog dialog(path);
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kNameName), ".config");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kSizeName), "00 (bytes)");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kTypeName), "folder");
    EXPECT_TRUE(Box(dialog, CFileInfoDialog::kHiddenName)->isChecked());
}

// A path that is not there, or none at all, leaves the fields empty; OK closes and writes nothing.
TEST_F(FileInfoDialogTest, APathThatIsNotThereShowsEmptyFields) {
    for (const QByteArray& path : {m_root + "/missing", QByteArray()}) {
        CFileInfoDialog dialog(path);
        dialog.show();
        for (const char* id :
             {CFileInfoDialog::kNameName, CFileInfoDialog::kLocationName, CFileInfoDialog::kSizeName,
              CFileInfoDialog::kCreatedName, CFileInfoDialog::kTypeName})
            EXPECT_TRUE(Text(dialog, id).isEmpty()) << id;
        EXPECT_FALSE(Box(dialog, CFileInfoDialog::kReadOnlyName)->isChecked());
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(m_messages.Boxes().empty());
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(m_root + "/missing")));
}

// For the file's owner, Read-only is the owner's write permission: OK sets or clears that bit and
// keeps every other one. The tests run as root, so the file is given to the unprivileged user that
// acts.
TEST_F(FileInfoDialogTest, OkChangesOnlyTheOwnersWriteBit) {
    const struct {
        mode_t before;
        bool click;
        mode_t after;
    } cases[] = {{0644, true, 0444},   {0444, true, 0644},  {0666, true, 0466},
                 {04755, true, 04555}, {0640, false, 0640}, {0400, false, 0400}};
    for (const auto& c : cases) {
        const QByteArray path = MakeFile("file" + QByteArray::number(c.before, 8), "x", c.before);
        if (::geteuid() == 0) {
            ASSERT_EQ(
                ::chown(path.constData(), testsupport::ScopedUnprivileged::kNobody, static_cast<gid_t>(-1)),
                0);
            ASSERT_EQ(::chmod(path.constData(), c.before), 0);
        }
        testsupport::ScopedUnprivileged user;
        CFileInfoDialog dialog(path);
        QCheckBox* readOnly = Box(dialog, CFileInfoDialog::kReadOnlyName);
        EXPECT_EQ(readOnly->isChecked(), (c.before & S_IWUSR) == 0);
        if (c.click) readOnly->click();
        EXPECT_EQ(dialog.IsReadOnly(), readOnly->isChecked());
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ModeOf(path), c.after) << std::oct << c.before;
    }
    EXPECT_TRUE(m_messages.Boxes().empty());
}

// Read-only shows what the program opens the file as: whether this user may write it, not the
// owner's bit. An untouched OK writes nothing; a change that does not give the user what the box
// asks for is made and said.
TEST_F(FileInfoDialogTest, ReadOnlyIsWhetherThisUserMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to be a user the owner's bit does not bind";
    const QByteArray othersFile = MakeFile("others", "x", 0644);
    {
        testsupport::ScopedUnprivileged user;
        CFileInfoDialog dialog(othersFile);
        EXPECT_TRUE(Box(dialog, CFileInfoDialog::kReadOnlyName)->isChecked());
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ModeOf(othersFile), 0644u);

    // Root may write a file without the owner's write bit.
    const QByteArray path = MakeFile("bitless", "x", 0444);
    CFileInfoDialog untouched(path);
    QCheckBox* readOnly = Box(untouched, CFileInfoDialog::kReadOnlyName);
    EXPECT_FALSE(readOnly->isChecked());
    untouched.accept();
    EXPECT_EQ(untouched.result(), QDialog::Accepted);
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_TRUE(m_messages.Boxes().empty());

    CFileInfoDialog ticked(path);
    Box(ticked, CFileInfoDialog::kReadOnlyName)->click();
    ticked.accept();
    EXPECT_EQ(ticked.result(), QDialog::Accepted);
    EXPECT_EQ(ModeOf(path), 0444u);
    ASSERT_EQ(m_messages.Boxes().size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_messages.LastText()),
              QStringLiteral("The owner's write permission of \"%1\" is off, but this user may still "
                             "write the file.")
                  .arg(path));
}

// A path of more than 260 characters is taken whole: the file its first 260 characters would name is
// neither shown nor changed.
TEST_F(FileInfoDialogTest, ALongPathIsNeitherCutNorTakenForAnother) {
    const QByteArray folder = QByteArray(120, 'a') + '/' + QByteArray(120, 'b');
    ASSERT_EQ(::mkdir((m_root + '/' + QByteArray(120, 'a')).constData(), 0755), 0);
    ASSERT_EQ(::mkdir((m_root + '/' + folder).constData(), 0755), 0);
    const QByteArray path = MakeFile(folder + "/notes.txt", "hello", 0644);
    const QByteArray cut = path.left(260);
    ASSERT_TRUE(cut.startsWith(m_root + '/' + QByteArray(120, 'a') + "/b"));
    ASSERT_EQ(::close(::open(cut.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)), 0);
    CFileInfoDialog dialog(path);
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kNameName), "notes.txt");
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kLocationName), QString::fromUtf8(m_root + '/' + folder + '/'));
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kSizeName), "05 (bytes)");
    Box(dialog, CFileInfoDialog::kReadOnlyName)->click();
    dialog.accept();
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(ModeOf(cut), 0644u);
}

// Cancel writes nothing.
TEST_F(FileInfoDialogTest, CancelWritesNothing) {
    const QByteArray path = MakeFile("file", "x", 0644);
    CFileInfoDialog dialog(path);
    Box(dialog, CFileInfoDialog::kReadOnlyName)->click();
    dialog.reject();
    EXPECT_EQ(ModeOf(path), 0644u);
}

// Another user's file cannot be changed: the reason is shown and the dialog stays open.
TEST_F(FileInfoDialogTest, AWriteThatFailsIsReportedAndTheDialogStays) {
    const QByteArray path = MakeFile("owned-by-another", "x", 0444);
    testsupport::ScopedUnprivileged user;
    if (!user.Active()) GTEST_SKIP() << "needs root to act as another user";
    CFileInfoDialog dialog(path);
    dialog.show();
    Box(dialog, CFileInfoDialog::kReadOnlyName)->click();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(m_messages.Boxes().size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_messages.Boxes().front().text),
              QStringLiteral("Cannot change the attributes of \"%1\": Operation not permitted").arg(path));
    EXPECT_EQ(ModeOf(path), 0444u);
}

// A name that is not valid UTF-8 shows its odd byte as \xNN and is changed by its own bytes.
TEST_F(FileInfoDialogTest, ANameThatIsNotUtf8ShowsAndChanges) {
    const QByteArray path = MakeFile("bad\xFF.txt", "x", 0644);
    CFileInfoDialog dialog(path);
    EXPECT_EQ(Text(dialog, CFileInfoDialog::kNameName), "bad\\xFF.txt");
    Box(dialog, CFileInfoDialog::kReadOnlyName)->click();
    dialog.accept();
    EXPECT_EQ(ModeOf(path), 0444u);
    ::unlink(path.constData());  // the temporary folder removes names as text
}

}  // namespace
