/*
 * Runs the build tree's scoretool with the given arguments, letting prepare set the process up
 * first, and returns its exit code, standard output and standard error.
 */
#include "tests/support/scoretool_run.h"

#include <QProcess>

namespace tunvale::testing {

ScoretoolResult RunScoretool(const QStringList& args, const std::function<void(QProcess&)>& prepare)
{
    QProcess process;
    if (prepare)
        prepare(process);
    process.start(QStringLiteral(TUNVALE_BUILD_DIR "/bin/scoretool"), args);
    // A run that passes 60 seconds or ends abnormally gives exit code -1 and drops standard
    // output, keeping only standard error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return { -1, {}, QString::fromUtf8(process.readAllStandardError()) };
    return { process.exitCode(), process.readAllStandardOutput(),
        QString::fromUtf8(process.readAllStandardError()) };
}

} // namespace tunvale::testing
