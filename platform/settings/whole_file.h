#pragma once

#include <QByteArray>
#include <QString>

#include <csignal>
#include <functional>
#include <optional>

class QIODevice;

// Files that the program rewrites are read whole, changed in memory and replaced in one step, so a
// failure leaves the old file as it was and no stray file behind.
namespace tunvale::platform {

// The whole content of a file; no value when it is missing, can't be read or is no regular file (a pipe
// would wait for a writer, a device may never end). The file is opened by NativeFileName(path).
std::optional<QByteArray> ReadWholeFile(const QString& path);

// The bytes of the file name that `path` stands for: its UTF-8 form, or, where a part of it names
// nothing so, the code page 936 bytes of that part when they name something (the folder search shows
// names that are no UTF-8 decoded from code page 936).
QByteArray NativeFileName(const QString& path);

// The descriptor of this process that `path` stands for, as /dev/stdout stands for 1 through
// /proc/self/fd/1, or -1: such a link names a file that is open, not a file by its name.
int NamedDescriptor(const QString& path);

// How a write ended: all of it written, or the system's error number of the call that failed (0 when
// that call gave none).
struct WriteResult {
    bool written = false;
    int error = 0;
    explicit operator bool() const { return written; }
};

// Replaces (or creates) the file with `bytes` only when all of them were written; a symbolic link
// stays and the file it names is replaced, and one that loops fails with ELOOP. A pipe or a device, also
// through a link such as /dev/stdout, is written as it is: one that nobody reads fails with ENXIO, and
// one whose reader takes nothing for a few seconds with ETIMEDOUT. A file that a descriptor of this
// process names (/dev/stdout, /dev/fd/N) is written into through that descriptor, from where it stands.
WriteResult CommitWholeFile(const QString& path, const QByteArray& bytes);
// The same for a file written piece by piece: `write` writes all of it and says whether it could,
// returning as soon as a write fails.
WriteResult CommitWholeFile(const QString& path, const std::function<bool(QIODevice& file)>& write);

// While it lives, a write on this thread that fails ends with its error number, not with the program:
// the signals that come with such a failure (SIGPIPE when a pipe's reader has gone, SIGXFSZ past the
// limit on a file's size) are held, and taken before they are let through again.
class WriteSignalsHeld
{
public:
    WriteSignalsHeld();
    ~WriteSignalsHeld();
    WriteSignalsHeld(const WriteSignalsHeld&) = delete;
    WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

private:
    sigset_t held_ {};
    sigset_t before_ {};
};

} // namespace tunvale::platform
