#include "icduration.h"

namespace iCalendarParser {

std::optional<ICDuration> ICDuration::fromValue(QStringView value)
{
    ICDuration duration;
    qsizetype at = 0;
    if (at < value.size() && (value[at] == u'+' || value[at] == u'-'))
        duration.negative = value[at++] == u'-';
    if (at == value.size() || value[at].toUpper() != u'P')
        return std::nullopt;
    ++at;

    // The designators in the order they may come; each number is stored at its letter.
    struct Field {
        char16_t letter;
        bool afterT;
        qint64 ICDuration::*number;
    };
    static constexpr Field fields[] = {
        {u'W', false, &ICDuration::weeks},  {u'D', false, &ICDuration::days},   {u'H', true, &ICDuration::hours},
        {u'M', true, &ICDuration::minutes}, {u'S', true, &ICDuration::seconds},
    };
    size_t next = 0; // the first field still allowed
    bool inTime = false;
    bool anyNumber = false;
    bool anyTimeNumber = false;
    while (at < value.size()) {
        if (value[at].toUpper() == u'T') {
            if (inTime)
                return std::nullopt;
            inTime = true;
            ++at;
            continue;
        }
        const qsizetype digitsStart = at;
        qint64 number = 0;
        for (; at < value.size() && value[at] >= u'0' && value[at] <= u'9'; ++at)
            number = std::min(maxNumber, number * 10 + (value[at].unicode() - u'0'));
        if (at == digitsStart || at == value.size())
            return std::nullopt; // no number, or a number without its letter
        const char16_t letter = value[at++].toUpper().unicode();
        size_t field = next;
        while (field < std::size(fields) && (fields[field].letter != letter || fields[field].afterT != inTime))
            ++field;
        if (field == std::size(fields))
            return std::nullopt; // an unknown letter, one out of order or on the wrong side of "T"
        duration.*(fields[field].number) = number;
        next = field + 1;
        anyNumber = true;
        anyTimeNumber = anyTimeNumber || inTime;
    }
    if (!anyNumber || (inTime && !anyTimeNumber))
        return std::nullopt;
    return duration;
}

} // namespace iCalendarParser
