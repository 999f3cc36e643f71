#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

class QProcess;

// Runs the test tool of the build tree and collects what it printed.
namespace tunvale::testing {

struct ScoretoolResult {
    int exitCode = -1; // -1 when it did not finish normally within a minute (a signal ended it, say)
    QByteArray out;
    QString errors; // what it printed on standard error
};

// `prepare` sets the process up before it starts: where its output goes, the limits it runs under.
ScoretoolResult RunScoretool(const QStringList& args, const std::function<void(QProcess&)>& prepare = {});

} // namespace tunvale::testing
