#include "platform/settings/whole_file.h"

#include "platform/text/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

namespace tunvale::platform {

namespace {

bool exists(const QByteArray& native)
{
    struct stat info {
    };
    return lstat(native.constData(), &info) == 0;
}

constexpr int kMaxLinkDepth = 128;
constexpr int kTemporaryAttempts = 16;
constexpr qsizetype kRandomCharacters = 6;
// How long a pipe or a device may take no byte before a write onto it gives up, and how often a write
// that waits looks whether a pipe's reader took some.
constexpr std::chrono::milliseconds kStalledWrite { 5000 };
constexpr std::chrono::milliseconds kReaderCheck { 100 };

// The file a save replaces: a symbolic link stays, and the file it names is replaced.
QString writtenPath(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < kMaxLinkDepth && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// True for the folder of this process's descriptors, also as a thread sees them.
bool isDescriptorFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical == QStringLiteral("/proc/%1/fd").arg(::getpid())
        || canonical == QStringLiteral("/proc/%1/task/%2/fd").arg(::getpid()).arg(::gettid());
}

// A name beside `target` for the new content: the target's name and six random characters, the name
// cut short where the whole would pass the system's limit on a name.
QByteArray temporaryName(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/') + 1;
    const QByteArray name = target.sliced(slash);
    qsizetype kept = std::min(name.size(), qsizetype(NAME_MAX) - 1 - kRandomCharacters);
    // Not within a UTF-8 character.
    while (kept > 0 && kept < name.size() && (uchar(name[kept]) & 0xC0) == 0x80)
        --kept;
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray temporary = target.first(slash) + name.first(kept) + '.';
    for (qsizetype i = 0; i < kRandomCharacters; ++i)
        temporary += kCharacters[QRandomGenerator::global()->bounded(int(sizeof kCharacters - 1))];
    return temporary;
}

// Runs `write` on `file`, whose every write reaches the system at once: errno right after a call that
// failed is the reason the system gave for it. It is cleared first, as calls that succeed may leave it
// set.
WriteResult writeWith(QIODevice& file, const std::function<bool(QIODevice& file)>& write)
{
    errno = 0;
    if (!write(file))
        return { false, errno };
    return { true, 0 };
}

// Writes through `fd`, which stays open.
WriteResult writeTo(int fd, const std::function<bool(QIODevice& file)>& write)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return { false, errno };
    return writeWith(file, write);
}

bool isPipe(int fd)
{
    struct stat info {
    };
    return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// A pipe or a device opened without blocking: a write waits while the reader takes what came before,
// but gives up with ETIMEDOUT when it takes nothing for kStalledWrite, so that a reader that never reads
// holds nobody.
class StallLimitedWriter final : public QIODevice
{
public:
    explicit StallLimitedWriter(int fd)
        : fd_(fd)
        , pipe_(isPipe(fd))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        for (qint64 written = 0; written < size;) {
            const ssize_t taken = ::write(fd_, data + written, size_t(size - written));
            if (taken > 0) {
                written += taken;
                continue;
            }
            if ((taken < 0 && errno != EAGAIN && errno != EINTR) || !waitForRoom())
                return -1;
        }
        return size;
    }

private:
    // Linux tells a pipe writable only once a whole page of it is free, which a slow reader may take
    // longer than kStalledWrite to empty: what it takes shows in the bytes the pipe still holds.
    int bytesInPipe() const
    {
        int bytes = 0;
        return pipe_ && ::ioctl(fd_, FIONREAD, &bytes) == 0 ? bytes : -1;
    }

    // False, with the reason in errno, when the wait fails or the reader takes nothing for kStalledWrite.
    bool waitForRoom() const
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point deadline = Clock::now() + kStalledWrite;
        int held = bytesInPipe();
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                errno = ETIMEDOUT;
                return false;
            }
            pollfd room { fd_, POLLOUT, 0 };
            const int ready = ::poll(&room, 1, int(std::min(left, kReaderCheck).count()));
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
            const int now = bytesInPipe();
            if (now < held)
                deadline = Clock::now() + kStalledWrite;
            held = now;
        }
    }

    int fd_;
    bool pipe_;
};

// A pipe or a device is written where it is: replacing it would put a file in its place.
WriteResult writeInPlace(const QByteArray& target, const std::function<bool(QIODevice& file)>& write)
{
    // A pipe without a reader refuses at once (ENXIO) instead of waiting for one for ever.
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return { false, errno };
    StallLimitedWriter device(fd);
    WriteResult result = writeWith(device, write);
    if (::close(fd) != 0 && result)
        result = { false, errno };
    return result;
}

// A file is written beside the target and renamed over it only when all of it is on the disk, so a
// failure leaves the old file as it was.
WriteResult writeThroughTemporary(const QByteArray& target, const std::function<bool(QIODevice& file)>& write)
{
    struct stat old {
    };
    const bool replacing = ::stat(target.constData(), &old) == 0;
    // A file the user may not write is refused, though its folder would let it be replaced.
    if (replacing && ::access(target.constData(), W_OK) != 0)
        return { false, errno };
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTemporaryAttempts; ++attempt) {
        temporary = temporaryName(target);
        // Nobody else may read it before it has the old file's permissions.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return { false, errno };
    if (replacing)
        ::fchmod(fd, old.st_mode & 07777);
    WriteResult result = writeTo(fd, write);
    // EINVAL and EROFS: a file system that has nothing to sync.
    if (result && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        result = { false, errno };
    if (::close(fd) != 0 && result)
        result = { false, errno };
    if (result && ::rename(temporary.constData(), target.constData()) != 0)
        result = { false, errno };
    if (!result)
        ::unlink(temporary.constData());
    return result;
}

} // namespace

int NamedDescriptor(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < kMaxLinkDepth && file.isSymLink(); ++depth) {
        bool number = false;
        const int fd = file.fileName().toInt(&number);
        if (number && fd >= 0 && isDescriptorFolder(file.absolutePath()))
            return fd;
        file.setFile(file.symLinkTarget());
    }
    return -1;
}

QByteArray NativeFileName(const QString& path)
{
    const QByteArray utf8 = QFile::encodeName(path);
    if (exists(utf8))
        return utf8;
    QByteArray native;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            native += '/';
        QByteArray part = QFile::encodeName(parts[i]);
        if (!parts[i].isEmpty() && !exists(native + part)) {
            const QByteArray gbk = GbkEncode(parts[i]);
            if (GbkDecode(gbk) == parts[i] && exists(native + gbk))
                part = gbk;
        }
        native += part;
    }
    return native;
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray native = NativeFileName(path);
    struct stat info {
    };
    // Nothing but a file is opened: opening a device may start it. Should a pipe take the file's place
    // in between, the open does not wait for its writer and the check after it refuses it.
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    // A file system that heeds the flag would end the read early.
    ::fcntl(fd, F_SETFL, 0);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

WriteResult CommitWholeFile(const QString& path, const QByteArray& bytes)
{
    return CommitWholeFile(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

WriteResult CommitWholeFile(const QString& path, const std::function<bool(QIODevice& file)>& write)
{
    if (path.isEmpty())
        return { false, ENOENT };
    const WriteSignalsHeld held;
    const QByteArray given = QFile::encodeName(path);
    struct stat info {
    };
    // A pipe or a device is the place the bytes go to, not a file to be replaced, also where a link
    // names it by no path (/dev/stdout names "pipe:[N]"); a folder refuses to be opened for writing.
    // Links are followed only to a file, or to the place one is to be made.
    const bool found = ::stat(given.constData(), &info) == 0;
    if (found && !S_ISREG(info.st_mode))
        return writeInPlace(given, write);
    // A link that loops names nothing; replaced, it would be lost.
    if (!found && errno == ELOOP)
        return { false, ELOOP };
    // The file that the shell opened for /dev/stdout is written through that descriptor, from where the
    // shell left it, so that `>>` appends; replacing it would lose what the shell wrote before.
    if (const int fd = found ? NamedDescriptor(path) : -1; fd >= 0)
        return writeTo(fd, write);
    return writeThroughTemporary(QFile::encodeName(writtenPath(path)), write);
}

WriteSignalsHeld::WriteSignalsHeld()
{
    sigemptyset(&held_);
    sigaddset(&held_, SIGPIPE);
    sigaddset(&held_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &held_, &before_);
}

WriteSignalsHeld::~WriteSignalsHeld()
{
    const timespec now {};
    while (sigtimedwait(&held_, nullptr, &now) > 0) { }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace tunvale::platform
