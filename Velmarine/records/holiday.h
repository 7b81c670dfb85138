#pragma once
// Public holidays: as the outside service sends them (RemoteHoliday) and as the store
// keeps and caches them (Holiday, whose local name may be missing in a cached list).

#include "json.h"

namespace records {

struct Holiday {
    QString date; // "yyyy-MM-dd"
    QString name;
    std::optional<QString> localName;
    QString countryCode;
};

struct RemoteHoliday {
    QString date;
    QString localName;
    QString name;
    QString countryCode;

    Holiday toHoliday() const { return Holiday{date, name, localName, countryCode}; }
};

} // namespace records

template <>
struct json::RecordTraits<records::Holiday> {
    using R = records::Holiday;
    static constexpr auto fields =
        std::make_tuple(field("date", &R::date), field("name", &R::name), field("localName", &R::localName),
                        field("countryCode", &R::countryCode));
};
template <>
struct json::RecordTraits<records::RemoteHoliday> {
    using R = records::RemoteHoliday;
    static constexpr auto fields = std::make_tuple(field("date", &R::date), field("localName", &R::localName),
                                                   field("name", &R::name), field("countryCode", &R::countryCode));
};

namespace records {
JSON_RECORD_COMPARISON(Holiday)
} // namespace records
