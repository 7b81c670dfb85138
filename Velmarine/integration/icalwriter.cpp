/*
 * Builds iCalendar text in one byte buffer: each call ends in property(), which joins name and
 * value with a colon, encodes the line to UTF-8 and appends it folded. Callers add lines in the
 * order the file must read, with begin() before a component's properties and end() after them.
 */
#include "icalwriter.h"

#include <QTimeZone>

void ICalWriter::begin(const QString &component)
{
    property(QStringLiteral("BEGIN"), component);
}

void ICalWriter::end(const QString &component)
{
    property(QStringLiteral("END"), component);
}

void ICalWriter::property(const QString &name, const QString &value)
{
    // Folding works on the UTF-8 bytes because the 75 limit counts octets, not characters.
    m_data += foldLine((name + u':' + value).toUtf8());
}

void ICalWriter::textProperty(const QString &name, const QString &text)
{
    property(name, escapeText(text));
}

void ICalWriter::dateTimeProperty(const QString &name, const QDateTime &instant)
{
    property(name, utcDateTime(instant));
}

QString ICalWriter::escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u';':
            out += QLatin1String("\\;");
            break;
        case u',':
            out += QLatin1String("\\,");
            break;
        case u'\r':
            // CRLF is one line break.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QLatin1String("\\n");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        default:
            // Other C0 controls except tab, and DEL, are dropped with no replacement.
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f)
                break;
            out += c;
        }
    }
    return out;
}

QByteArray ICalWriter::foldLine(const QByteArray &line)
{
    constexpr qsizetype limit = 75;
    QByteArray out;
    // Room for the three extra bytes (CRLF and a blank) that each fold adds.
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    bool first = true;
    // The first line holds 75 octets; each later one holds 74 after its leading blank, so every
    // line stays at 75.
    while (line.size() - pos > (first ? limit : limit - 1)) {
        const qsizetype full = pos + (first ? limit : limit - 1);
        qsizetype cut = full;
        // Back up to the first byte of a UTF-8 sequence (continuation bytes are 10xxxxxx).
        while (cut > pos && (static_cast<unsigned char>(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        if (cut == pos) // not UTF-8 at all: cut where the octets run out
            cut = full;
        if (!first)
            out += ' ';
        out += line.mid(pos, cut - pos);
        out += "\r\n";
        pos = cut;
        first = false;
    }
    if (!first)
        out += ' ';
    out += line.mid(pos);
    out += "\r\n";
    return out;
}

QString ICalWriter::utcDateTime(const QDateTime &instant)
{
    // Converting to UTC first turns a local 10:00 at +02:00 into 080000Z.
    return instant.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}
