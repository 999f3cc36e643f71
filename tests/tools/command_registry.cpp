/*
 * Keeps the scoretool command table and the shared output helpers. The table and the report stream
 * live in function-local statics, so SCORETOOL_COMMAND registrations running at static
 * initialisation in other files can reach them in any order. out prints to the report stream,
 * which starts as standard output and which SetDataOutput can switch to standard error; err always
 * writes standard error.
 */
#include "tests/tools/command_registry.h"

#include "platform/settings/whole_file.h"

#include <unistd.h>

#include <cstdio>

namespace tunvale::scoretool {

namespace {

// Where `out` prints.
FILE*& reportStream()
{
    static FILE* stream = stdout;
    return stream;
}

} // namespace

std::map<QString, Command>& commands()
{
    static std::map<QString, Command> all;
    return all;
}

bool registerCommand(const QString& name, const QString& usage, CommandFunction run)
{
    // A second registration under the same name replaces the first. Returning true lets the macro
    // initialise its static bool.
    commands()[name] = Command { usage, std::move(run) };
    return true;
}

void out(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), reportStream());
    std::fputc('\n', reportStream());
}

void err(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

void SetDataOutput(const QString& path)
{
    if (platform::NamedDescriptor(path) == STDOUT_FILENO)
        reportStream() = stderr;
}

std::optional<int> intArgument(const QString& text, int min, int max)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Parsing as long long before the range test rejects out-of-int text instead of truncating it;
    // with the defaults, "3000000000" gives nothing.
    if (!ok || value < min || value > max)
        return std::nullopt;
    return int(value);
}

bool WriteOutputFile(const QString& path, const QByteArray& bytes)
{
    if (platform::CommitWholeFile(path, bytes))
        return true;
    err(QStringLiteral("cannot write %1").arg(path));
    return false;
}

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

QString hex8(std::int32_t value)
{
    // The unsigned cast prints negatives as their 32-bit pattern: -1 gives "FFFFFFFF", and 255
    // gives "000000FF".
    return QStringLiteral("%1").arg(std::uint32_t(value), 8, 16, QChar(u'0')).toUpper();
}

} // namespace tunvale::scoretool
