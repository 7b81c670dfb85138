#pragma once
// The one source of the present instant. Tests replace it to fix time.

#include <QDateTime>
#include <functional>

class Clock {
public:
    static QDateTime now();
    // Replaces the source; an empty function restores the system clock.
    static void setSource(std::function<QDateTime()> source);
};
