#pragma once
// What both start-up probes print once their first screen is painted: the moment (the
// real-time clock in microseconds, comparable with the launching script's EPOCHREALTIME) and
// the peak resident memory so far, in KiB, on one line: "painted <µs> <KiB>".

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

inline void reportPaintedAndQuit()
{
    // The paint pass that delivered the watched paint event ends first.
    QTimer::singleShot(0, qApp, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("painted %lld %ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                    usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}
