#include "diagnostics.h"

#include <QMap>
#include <cstdio>

namespace Diagnostics {

namespace {
struct Sinks {
    QMap<int, std::function<void(const QString &)>> sinks;
    int next = 1;
};
Sinks &sinks()
{
    static Sinks s;
    return s;
}
} // namespace

void print(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // Copy: a sink may remove itself while being called.
    const auto current = sinks().sinks;
    for (const auto &sink : current)
        sink(line);
}

int addSink(std::function<void(const QString &)> sink)
{
    const int id = sinks().next++;
    sinks().sinks.insert(id, std::move(sink));
    return id;
}

void removeSink(int id)
{
    sinks().sinks.remove(id);
}

} // namespace Diagnostics
