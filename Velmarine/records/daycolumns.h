#pragma once
// The overlap column of an item of the week on one of the days after its start day, for an
// item that runs over several days: each day's part of it is laid out among the items of
// that day only. Client-only, like the item's own `_columnIndex` and `_totalColumns` (which
// are those of its start day).

#include "json.h"

namespace records {

struct DayColumns {
    qint64 _columnIndex = 0;
    qint64 _totalColumns = 1;
};

} // namespace records

template <>
struct json::RecordTraits<records::DayColumns> {
    using R = records::DayColumns;
    static constexpr auto fields =
        std::make_tuple(field("_columnIndex", &R::_columnIndex), field("_totalColumns", &R::_totalColumns));
};

namespace records {
JSON_RECORD_COMPARISON(DayColumns)
} // namespace records
