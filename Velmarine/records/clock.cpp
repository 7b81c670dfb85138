/*
 * now() calls the installed source when one is set, otherwise the system clock.
 */
#include "clock.h"

static std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}

QDateTime Clock::now()
{
    const auto &s = source();
    return s ? s() : QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}
