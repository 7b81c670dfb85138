/*
 * Writes each diagnostic line to standard output and then to every registered sink, and escapes
 * outside text for such lines. Sinks live in one process-wide map keyed by ids from a counter that
 * starts at 1, so an id is not handed out again after removal.
 */
#include "diagnostics.h"

#include <QMap>
#include <algorithm>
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
    // Flushed per line, so each line has reached standard output before print returns.
    std::fflush(stdout);
    // Copy: a sink may remove itself while being called.
    const auto current = sinks().sinks;
    for (const auto &sink : current)
        sink(line);
}

bool isUnsafeInLine(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString outside(const QString &text)
{
    const auto safe = [](QChar c) { return !isUnsafeInLine(c.unicode()); };
    // The fast path tests UTF-16 units: every unsafe character lies in the basic plane and no
    // surrogate is unsafe, so a text that passes this test needs no escapes and is returned as it
    // is.
    if (std::all_of(text.begin(), text.end(), safe))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'\t':
            out += QLatin1String("\\t");
            break;
        case U'\n':
            out += QLatin1String("\\n");
            break;
        case U'\r':
            out += QLatin1String("\\r");
            break;
        default:
            if (isUnsafeInLine(c))
                out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
            else
                out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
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
