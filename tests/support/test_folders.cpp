/*
 * Test helpers that point the program's user folder and QSettings at temporary directories while
 * an object lives, read and write whole files, make device nodes, cap the size of written files,
 * and release waits on a FIFO from a background thread. Each scoped class changes process-wide
 * state in its constructor and undoes it in its destructor. The folder classes put back a fixed
 * value, not the earlier one, so nested instances leave the default behind rather than the outer
 * one's folder.
 */
#include "tests/support/test_folders.h"

#include "platform/settings/program_folder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>

namespace tunvale::testing {

ScopedUserFolder::ScopedUserFolder() { platform::ProgramFolder::overrideUserDir(dir_.path()); }

// An empty path clears the override rather than restoring whatever was set before.
ScopedUserFolder::~ScopedUserFolder() { platform::ProgramFolder::overrideUserDir({}); }

ScopedSettingsFolder::ScopedSettingsFolder()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
}

ScopedSettingsFolder::~ScopedSettingsFolder()
{
    // Puts back the standard config location, not a path that was set before construction.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString testDataPath(const QString& relative)
{
    return QDir(QStringLiteral(TUNVALE_SOURCE_DIR "/tests/data")).filePath(relative);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be read and an empty file both give an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when every byte was written; the file is truncated first, so a short write still
    // leaves a partial file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool MakeDevice(const QString& path, bool full)
{
    // The system's memory devices: 1, 3 is /dev/null and 1, 7 /dev/full.
    constexpr unsigned kMemoryDevices = 1;
    constexpr unsigned kNull = 3;
    constexpr unsigned kFull = 7;
    const QByteArray name = QFile::encodeName(path);
    // Making a character device needs privilege; when mknod fails nothing is created and the
    // caller gets false.
    if (mknod(name.constData(), S_IFCHR | 0666, makedev(kMemoryDevices, full ? kFull : kNull)) != 0)
        return false;
    // Opening the node for writing checks that devices work in this folder (a mount that refuses
    // devices fails here), and the node is removed when they do not.
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        ::unlink(name.constData());
        return false;
    }
    ::close(fd);
    return true;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    rlimit limit {};
    // Only the soft limit changes and the hard limit is kept, so setrlimit refuses a value above
    // the hard limit.
    getrlimit(RLIMIT_FSIZE, &limit);
    // Saved so the destructor can restore the soft limit.
    before_ = limit.rlim_cur;
    limit.rlim_cur = bytes;
    // The signal that comes with the failed write would end the test.
    signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Restores the soft limit first and then the earlier SIGXFSZ handler, the reverse of the setup
    // order.
    limit.rlim_cur = before_;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signalBefore_);
}

FifoWatchdog::FifoWatchdog(const QString& path, std::chrono::seconds after)
{
    // The thread holds mutex_ except while it waits, so stop() can set stopping_ between waits.
    // Until after has passed it only waits; then every 100 ms it opens the FIFO read-write and
    // nonblocking, which counts as both a reader and a writer, and closes it again.
    thread_ = std::thread([this, name = QFile::encodeName(path), after] {
        std::unique_lock lock(mutex_);
        if (stopped_.wait_for(lock, after, [this] { return stopping_; }))
            return;
        // Written under the mutex and read by stop() only after the join, so stop() sees the
        // thread's final value.
        ranOut_ = true;
        do {
            const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        } while (!stopped_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; }));
    });
}

bool FifoWatchdog::stop()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex so the thread cannot miss it between checking its predicate and
        // going to sleep.
        stopping_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable())
        thread_.join();
    // A second call, such as the destructor's after an explicit stop(), finds the thread already
    // joined and returns the same flag.
    return ranOut_;
}

} // namespace tunvale::testing
