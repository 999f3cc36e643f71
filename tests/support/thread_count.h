#pragma once

#include <QDir>
#include <QString>

#include <chrono>
#include <thread>

namespace tunvale::testing {

inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A joined thread can stay listed for a moment while the kernel reaps it, longer on a loaded
// machine; a leaked one stays. True once no more than `count` threads are left.
inline bool threadsFallTo(int count)
{
    for (int i = 0; i < 500 && threadCount() > count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return threadCount() <= count;
}

} // namespace tunvale::testing
