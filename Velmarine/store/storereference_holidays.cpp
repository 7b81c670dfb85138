// Public holidays: one cached list per year in the preferences, refreshed at most once a
// calendar month while the service answers, looked up for a range of days. The request
// never carries the token.

#include "storereference.h"

#include "datetext.h"
#include "diagnostics.h"
#include "errors.h"
#include "settings.h"
#include "storesession.h"
#include "transport.h"

using namespace records;

// Returns at once only when a list is stored for the year and its stamp falls in the current local
// calendar month; a stored list with an older stamp, or a stamp with no list, goes on to fetch. A
// stored empty list still counts as present.
QCoro::Task<void> StoreReference::holidaysFR(int year, CancelToken cancel)
{
    if (loadCachedHolidays(year) && isHolidayCacheFresh(year))
        co_return;
    if (!m_holidaysBaseURL)
        co_return; // no holidays service configured: holidays are skipped
    // The fetch suspends, so the object can be destroyed before it resumes; nothing is saved or
    // printed after that.
    QPointer<StoreReference> self(this);
    try {
        const QList<Holiday> holidays = co_await fetchHolidaysFRRemote(year, cancel);
        if (!self)
            co_return;
        // The stamp is written only after a successful fetch, so a failed fetch leaves the old
        // list and stamp and the next call asks again.
        saveCachedHolidays(holidays, year);
        setHolidaysLastFetch(year);
    } catch (const CancelledError &) {
        throw; // the load that asked is gone: nothing to report
    } catch (const Error &e) {
        // Any other error is printed and swallowed: the caller gets no exception and the cached
        // list stays as it was.
        if (self)
            print(QStringLiteral("❌ Holidays FR fetch failed for year %1: %2")
                      .arg(year)
                      .arg(Diagnostics::outside(e.description())));
    }
}

QCoro::Task<QList<Holiday>> StoreReference::fetchHolidaysFRRemote(int year, CancelToken cancel)
{
    if (!m_holidaysBaseURL)
        throw NotConfiguredError(QStringLiteral("the public holidays address (holidaysBaseURL)"));
    QUrl url = *m_holidaysBaseURL;
    // The year is appended to whatever path the configured base already has, so a base path of
    // "/svc" gives "/svc/api/v3/PublicHolidays/<year>/FR".
    url.setPath(url.path() + QStringLiteral("/api/v3/PublicHolidays/%1/FR").arg(year));
    // Checked before the call is counted, so a load that is already cancelled neither counts nor
    // sends a request.
    cancel.check();
    m_session.countCall(QStringLiteral("fetchHolidaysFRRemote"));
    // A fresh request: no token, no header of the back end's.
    const QByteArray bytes = co_await m_session.transmit(QStringLiteral("fetchHolidaysFRRemote"),
                                                         transport::makeRequest(url, m_env.transferTimeout),
                                                         QByteArrayLiteral("GET"), QByteArray(), cancel);
    QList<Holiday> holidays;
    for (const RemoteHoliday &remote : json::decode<QList<RemoteHoliday>>(bytes))
        holidays.append(remote.toHoliday());
    co_return holidays;
}

std::optional<QList<Holiday>> StoreReference::loadCachedHolidays(int year) const
{
    return preference<QList<Holiday>>(SettingKeys::holidays(year));
}

void StoreReference::saveCachedHolidays(const QList<Holiday> &holidays, int year)
{
    setPreference(SettingKeys::holidays(year), json::encode(holidays));
}

std::optional<QDateTime> StoreReference::holidaysLastFetch(int year) const
{
    const std::optional<double> seconds = settings().number(SettingKeys::holidaysLastFetch(year));
    if (!seconds)
        return std::nullopt;
    // The stamp is kept as seconds with a fraction; multiplying by 1000 and truncating gives
    // milliseconds, so 1.5 becomes 1500.
    return QDateTime::fromMSecsSinceEpoch(qint64(*seconds * 1000.0), Qt::UTC);
}

void StoreReference::setHolidaysLastFetch(int year)
{
    settings().set(SettingKeys::holidaysLastFetch(year), double(now().toMSecsSinceEpoch()) / 1000.0);
}

bool StoreReference::isHolidayCacheFresh(int year) const
{
    const auto last = holidaysLastFetch(year);
    if (!last)
        return false;
    // Both instants are compared as local dates by year and month only: a fetch late on the last
    // day of a month is stale a few hours later, on the first of the next.
    const QDate fetched = last->toLocalTime().date();
    const QDate today = now().toLocalTime().date();
    return fetched.year() == today.year() && fetched.month() == today.month();
}

QList<Holiday> StoreReference::cachedHolidays(const QDateTime &from, const QDateTime &to) const
{
    // Only the local years of the two ends are read, one year when both ends share it.
    QList<int> years{from.toLocalTime().date().year()};
    if (to.toLocalTime().date().year() != years.first())
        years.append(to.toLocalTime().date().year());
    QList<Holiday> out;
    for (int year : years) {
        for (const Holiday &h : loadCachedHolidays(year).value_or(QList<Holiday>{})) {
            // A holiday whose date does not parse is skipped; both bounds are inclusive.
            const auto day = dayFormatter().parse(h.date);
            if (day && *day >= from && *day <= to)
                out.append(h);
        }
    }
    return out;
}
