// The week's post-its and the status change of one post-it.

#include "dadudedapi.h"

#include "backendqueries.h"
#include "listreplies.h"
#include "schedulecalendar.h"

#include <QJsonObject>

// Nothing is fetched or published when the ISO week has no date range. cancel.check() comes after
// the decode and before setPostits, so a load cancelled while waiting leaves the published
// post-its as they were.
QCoro::Task<void> DadudedAPI::fetchWeekPostit(QStringList users, QDateTime date, CancelToken cancel)
{
    const IsoWeek week = isoWeekOf(date);
    const auto range = weekDateRange(week.week, week.weekYear);
    if (!range)
        co_return;
    print(QStringLiteral("fetchWeekPostit"));
    const QVariantMap parameters = queryParameter(BackendQueries::weekPostits(users, range->first, range->second));
    const QByteArray bytes = co_await authorizedGet(QStringLiteral("/postit/"), parameters, cancel);
    const QList<PostIt> postits =
        ListReplies::decode<PostItSearchResponse>(bytes, "Postit", BackendQueries::pageLimit).data.Postit;
    print(QStringLiteral("✅ PostIt trouvés : %1").arg(postits.size()));
    cancel.check();
    setPostits(postits);
}

// Sends only the id and the status (under "etat") as a PUT. The decoded reply is returned, and the
// store's post-its are left unchanged here.
QCoro::Task<DadudedAPI::PostItCreation> DadudedAPI::updatePostit(PostIt postit)
{
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("update")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("id"), postit.id}, {QStringLiteral("etat"), postit.status}}}};
    const QByteArray bytes = co_await authorizedJSON(QStringLiteral("/postit/"), QByteArrayLiteral("PUT"), body);
    const PostItCreation reply = json::decode<PostItCreation>(bytes);
    print(QStringLiteral("✅ updatePostit"));
    co_return reply;
}
