// The one read path: only regular files are read, and opening something else never waits.
#include "platform/RegularFile.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

using platform::OpenRegularFile;
using platform::ReadRegularFile;

// Each test gets a folder of its own, so the fixed names below cannot clash.
class RegularFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_folder.Path(name); }
    testsupport::TempFolder m_folder;
};

TEST_F(RegularFileTest, OpensOnlyRegularFilesWithoutWaiting) {
    const std::string text = "some bytes\n";
    const int out = ::open(Path("file").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::write(out, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(out);
    // A FIFO with no writer would hold a blocking open forever.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);

    const platform::RegularFile file = OpenRegularFile(Path("file").c_str());
    // On success the caller owns the descriptor and has to close it, as done below.
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.size, static_cast<std::int64_t>(text.size()));
    // The flag keeps the descriptor from passing to programs started with exec.
    EXPECT_TRUE(::fcntl(file.fd, F_GETFD) & FD_CLOEXEC);
    ::close(file.fd);

    // The two kinds of failure stay apart: an entry of the wrong type sets notRegular and leaves
    // error at 0, while a failed open gives its errno and leaves notRegular false.
    struct Case {
        std::string path;
        bool notRegular;
        int error;
        const char* text;
    } cases[] = {{Path("fifo"), true, 0, "not a regular file"},
                 {m_folder.Path(), true, 0, "not a regular file"},
                 {Path("missing"), false, ENOENT, "No such file or directory"}};
    // Every path goes through both functions, so the reader must refuse what the opener refuses
    // and turn either kind of failure into text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::RegularFile opened = OpenRegularFile(c.path.c_str());
        EXPECT_FALSE(opened.ok());
        EXPECT_EQ(opened.notRegular, c.notRegular);
        EXPECT_EQ(opened.error, c.error);
        std::string bytes, error;
        EXPECT_FALSE(ReadRegularFile(c.path, &bytes, &error));
        EXPECT_EQ(error, c.text);
    }
    std::string bytes;
    // The error argument may be left out.
    ASSERT_TRUE(ReadRegularFile(Path("file"), &bytes));
    EXPECT_EQ(bytes, text);
}

}  // namespace
