#pragma once
// The public-holidays service's data: per year, a seeded list or, by default, the French
// fixed-date holidays of that year. Each default element carries one key the client does
// not know ("fixed"), so that its decoder's tolerance of extra keys is exercised.

#include <QHash>
#include <QJsonArray>

namespace Fake {

class Holidays {
public:
    void seed(int year, const QJsonArray &holidays) { m_seeded.insert(year, holidays); }
    void clear() { m_seeded.clear(); }
    QJsonArray forYear(int year) const;

    static QJsonArray frenchFixedDates(int year);

private:
    QHash<int, QJsonArray> m_seeded;
};

} // namespace Fake
