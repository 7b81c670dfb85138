#pragma once
// The PRODID of a calendar: the text as written and its "//"-separated segments.

#include <QString>
#include <QStringList>

namespace iCalendarParser {

struct ICProductIdentifier {
    QString raw; // the PRODID value as written

    // `raw` cut at every "//", without the pieces that are empty or exactly "-":
    // -//Example//Cal 1.0//FR gives Example, Cal 1.0, FR.
    QStringList segments() const;

    // Identifiers with the same segments are equal, whatever their raw texts.
    friend bool operator==(const ICProductIdentifier &a, const ICProductIdentifier &b)
    {
        return a.segments() == b.segments();
    }
};

} // namespace iCalendarParser
