#pragma once
// Writes iCalendar (RFC 5545) text: components and content lines, TEXT values escaped,
// lines folded at 75 octets, CRLF line ends, date-times in UTC ("Z") form.

#include <QByteArray>
#include <QDateTime>
#include <QString>

class ICalWriter {
public:
    void begin(const QString &component); // BEGIN:<component>
    void end(const QString &component);   // END:<component>
    // A property whose value is already in its iCalendar form (a date-time, a number, a
    // duration). `name` may carry parameters ("TRIGGER;RELATED=END").
    void property(const QString &name, const QString &value);
    // A TEXT property: the value is escaped.
    void textProperty(const QString &name, const QString &text);
    // A DATE-TIME property in UTC form.
    void dateTimeProperty(const QString &name, const QDateTime &instant);

    const QByteArray &data() const { return m_data; }

    // Backslash, semicolon, comma and line breaks escaped; other control characters, which
    // a TEXT value cannot hold, are left out.
    static QString escapeText(const QString &text);
    // One content line (without line end) folded into lines of at most 75 octets, each
    // continuation starting with a blank, never splitting a UTF-8 sequence; ends with CRLF.
    static QByteArray foldLine(const QByteArray &line);
    // "yyyyMMddTHHmmssZ"
    static QString utcDateTime(const QDateTime &instant);

private:
    QByteArray m_data;
};
