#include "platform/settings/whole_file.h"

#include "tests/support/test_folders.h"

#include <QDir>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

using namespace tunvale::platform;
using tunvale::testing::readAll;
using tunvale::testing::writeAll;

namespace {

mode_t typeOf(const QString& path)
{
    struct stat info {
    };
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// A pipe or a device takes the bytes and stays what it was; nothing waits for a reader that never comes,
// and a reader that goes away is a failure, not the end of the program.
TEST(WholeFile, APipeOrADeviceIsWrittenWhereItIs)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("score.rtf");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(CommitWholeFile(pipe, "x").error, ENXIO);

    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(CommitWholeFile(pipe, "{\\rtf1 x}"));
    char got[32] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 9);
    EXPECT_STREQ(got, "{\\rtf1 x}");
    const WriteResult gone = CommitWholeFile(pipe, [reader](QIODevice& file) {
        ::close(reader);
        return file.write("x") == 1;
    });
    EXPECT_FALSE(gone);
    EXPECT_EQ(gone.error, EPIPE);
    EXPECT_EQ(typeOf(pipe), mode_t(S_IFIFO));
    EXPECT_EQ(entries(dir), QStringList { "score.rtf" });

    // Devices of its own: a fault that replaced them harms none of the system's.

    for (const bool full : { false, true }) {
        const QString device = dir.filePath(full ? "full" : "null");
        if (!tunvale::testing::MakeDevice(device, full))
            continue;
        const WriteResult written = CommitWholeFile(device, "x");
        EXPECT_EQ(written.written, !full);
        EXPECT_EQ(written.error, full ? ENOSPC : 0);
        EXPECT_EQ(typeOf(device), mode_t(S_IFCHR));
    }
}

// A link leads to the file it names, and where it names no file by a path, as /dev/stdout names a pipe,
// it is written through as it stands. A link that loops names nothing: it is refused and kept.
TEST(WholeFile, ALinkIsFollowedOnlyToAFile)
{
    QTemporaryDir dir;
    int ends[2] = {};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    const QString written = QStringLiteral("/proc/self/fd/%1").arg(ends[1]);
    const QString standardOutput = dir.filePath("stdout");
    ASSERT_TRUE(QFile::link(written, standardOutput));
    for (const QString& path : { written, QStringLiteral("/dev/fd/%1").arg(ends[1]), standardOutput }) {
        const WriteResult result = CommitWholeFile(path, "{\\rtf1 x}");
        EXPECT_TRUE(result) << path.toStdString() << " " << result.error;
        char got[32] = {};
        EXPECT_EQ(::read(ends[0], got, sizeof got), 9) << path.toStdString();
        EXPECT_STREQ(got, "{\\rtf1 x}");
    }
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(typeOf(standardOutput), mode_t(S_IFLNK));

    const QString first = dir.filePath("a.vls");
    const QString second = dir.filePath("b.vls");
    ASSERT_TRUE(QFile::link(second, first));
    ASSERT_TRUE(QFile::link(first, second));
    const WriteResult loop = CommitWholeFile(first, "x");
    EXPECT_FALSE(loop);
    EXPECT_EQ(loop.error, ELOOP);
    EXPECT_EQ(typeOf(first), mode_t(S_IFLNK));
    EXPECT_EQ(typeOf(second), mode_t(S_IFLNK));
    EXPECT_EQ(entries(dir), (QStringList { "a.vls", "b.vls", "stdout" }));
}

// A reader that stops reading holds a write for seconds, not for ever, and the failure says why; one that
// is slow to start gets all of it.
TEST(WholeFile, AReaderThatStopsReadingEndsTheWriteInSeconds)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("song.rtf");
    const QByteArray name = QFile::encodeName(pipe);
    ASSERT_EQ(mkfifo(name.constData(), 0600), 0);
    const QByteArray bytes(1 << 20, 'x'); // more than a pipe holds
    const int idle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(idle, 0);
    auto writing = std::async(std::launch::async, [&] { return CommitWholeFile(pipe, bytes); });
    const bool ended = writing.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ::close(idle); // a write that still waits fails now
    const WriteResult stalled = writing.get();
    EXPECT_TRUE(ended) << "still writing after 20 seconds";
    EXPECT_FALSE(stalled);
    EXPECT_EQ(stalled.error, ETIMEDOUT);

    const int slow = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(slow, 0);
    QByteArray got;
    std::thread reader([slow, &got] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::fcntl(slow, F_SETFL, 0);
        char chunk[65536];
        for (ssize_t n = 0; (n = ::read(slow, chunk, sizeof chunk)) > 0;)
            got.append(chunk, n);
        ::close(slow);
    });
    const WriteResult read = CommitWholeFile(pipe, bytes);
    reader.join();
    EXPECT_TRUE(read) << read.error;
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_EQ(typeOf(pipe), mode_t(S_IFIFO));
    EXPECT_EQ(entries(dir), QStringList { "song.rtf" });
}

// A reader that takes a little at a time is reading, though Linux frees no page of the pipe for the
// seconds that a stalled write waits (150 bytes every 0.2 seconds empty a page in 5.5): it gets all of it.
TEST(WholeFile, AReaderThatTakesLittleAtATimeGetsAllOfIt)
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.filePath("song.rtf"));
    ASSERT_EQ(mkfifo(name.constData(), 0600), 0);
    const int slow = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(slow, 0);
    ::fcntl(slow, F_SETFL, 0);
    // One page, so that the write has to wait for it only once.
    const int room = ::fcntl(slow, F_SETPIPE_SZ, 4096);
    ASSERT_GT(room, 0);
    const QByteArray bytes(room + 300, 'x');
    std::atomic<bool> done = false;
    QByteArray got;
    std::thread reader([slow, &done, &got] {
        char chunk[150];
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const ssize_t n = ::read(slow, chunk, sizeof chunk);
            if (n > 0)
                got.append(chunk, n);
            else if (done)
                break;
        }
        ::close(slow);
    });
    const WriteResult written = CommitWholeFile(QFile::decodeName(name), bytes);
    done = true;
    reader.join();
    EXPECT_TRUE(written) << written.error;
    EXPECT_EQ(got.size(), bytes.size());
}

// Only a file is read whole: a pipe would wait for a writer that may never come, and a device may never
// end.
TEST(WholeFile, OnlyAFileIsRead)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("score.vls");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    tunvale::testing::FifoWatchdog watchdog(pipe, std::chrono::seconds(10));
    EXPECT_EQ(ReadWholeFile(pipe), std::nullopt);
    EXPECT_FALSE(watchdog.stop()) << "the read waited for a writer";
    if (tunvale::testing::MakeDevice(dir.filePath("null"), false)) {
        EXPECT_EQ(ReadWholeFile(dir.filePath("null")), std::nullopt);
    }

    ASSERT_TRUE(writeAll(dir.filePath("a.vls"), "x"));
    ASSERT_TRUE(QFile::link(dir.filePath("a.vls"), dir.filePath("link.vls")));
    EXPECT_EQ(ReadWholeFile(dir.filePath("link.vls")), QByteArray("x"));
}

// The new content goes beside the old file under a name of its own, which never passes the limit on a
// name's length, whatever the length of the file's.
TEST(WholeFile, ANameUpToTheLimitIsReplacedAsAnyOther)
{
    QTemporaryDir dir;
    const QString names[] = { QString(249, u'a'), QString(255, u'b'), QString(85, u'谱') };
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(CommitWholeFile(path, "old")) << name.size();
        const WriteResult written = CommitWholeFile(path, "new");
        EXPECT_TRUE(written) << name.size() << " " << written.error;
        EXPECT_EQ(readAll(path), "new");
        EXPECT_EQ(entries(dir), QStringList { name });
        QFile::remove(path);
    }
}

// A replaced file keeps its permissions and the link that names it; a new one has the permissions that
// the user's mask leaves.
TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndItsLink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.vls");
    const QString link = dir.filePath("link.vls");
    ASSERT_TRUE(writeAll(real, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    EXPECT_TRUE(CommitWholeFile(link, "new"));
    EXPECT_EQ(readAll(real), "new");
    EXPECT_EQ(typeOf(link), mode_t(S_IFLNK));
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ((QStringList { "link.vls", "real.vls" }), entries(dir));

    const mode_t mask = ::umask(022);
    ::umask(mask);
    const QString created = dir.filePath("new.vls");
    ASSERT_TRUE(CommitWholeFile(created, "x"));
    ASSERT_EQ(::stat(QFile::encodeName(created).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}
