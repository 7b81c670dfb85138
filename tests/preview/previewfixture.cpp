/*
 * Builds a PreviewFixture from one JSON file and then pushes its parts into the running objects.
 * Loading first resolves the file against its chain of "base" files, replacing whole top-level
 * keys. It then reads each key into a field: absent lists come out empty and absent modes take
 * their defaults. The apply methods are separate steps: settings go into Settings, the week date
 * and display toggles into MainViewState, and the records plus the chosen people into TestStore
 * through StoreSeed. timeZoneOf resolves the same chain but reads only the zone, without parsing
 * any date-time text.
 */
#include "previewfixture.h"

#include "dadudedapi.h"
#include "mainviewstate.h"
#include "settings.h"
#include "storeseed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Failure codes 1 (file that cannot be opened) and 2 (text that is not one JSON object, a valid
// array included) share the "Preview" domain with codes 3 and 4 thrown below.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Preview"), 1, QStringLiteral("cannot read %1").arg(path));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject())
        throw Error(QStringLiteral("Preview"), 2, QStringLiteral("%1: %2").arg(path, error.errorString()));
    return doc.object();
}

// The fixture with its "base" fixture under it: a variant (another display mode, another
// user) names the fixture it changes and gives only the keys it replaces.
QJsonObject resolvedObject(const QString &path, int depth = 0)
{
    QJsonObject root = readObject(path);
    const QString base = root.value(QStringLiteral("base")).toString();
    if (base.isEmpty())
        return root;
    // Depth 0 is the named file, so at most four base files stack under it; a file that names
    // itself, or two that name each other, end here with code 4 instead of recursing without end.
    if (depth >= 4)
        throw Error(QStringLiteral("Preview"), 4, QStringLiteral("%1: too many nested bases").arg(path));
    // The base name is taken relative to the directory of the file that names it, not to the
    // working directory.
    QJsonObject merged = resolvedObject(QFileInfo(path).dir().filePath(base), depth + 1);
    root.remove(QStringLiteral("base"));
    // Replacement is by top-level key only: a variant giving "modes": {"carEnable": true} drops
    // the base's whole modes object, so its postitEnable falls back to load's default, not to the
    // base's value.
    for (auto it = root.constBegin(); it != root.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}

QDateTime localInstant(const QJsonValue &value, const QString &key)
{
    // A text without an offset reads as local time in the zone current at the call, so the same
    // fixture gives different instants under different zones; text Qt cannot read as ISO fails
    // with code 3.
    const QDateTime instant = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!instant.isValid())
        throw Error(QStringLiteral("Preview"), 3, QStringLiteral("\"%1\" is no date-time").arg(key));
    return instant;
}

template <class T>
QList<T> listOf(const QJsonObject &root, const char *key)
{
    const QJsonValue value = root.value(QLatin1String(key));
    // An absent or null key gives an empty list; any other value, a wrong type included, is handed
    // to json::decode.
    if (value.isUndefined() || value.isNull())
        return {};
    return json::decode<QList<T>>(value);
}

} // namespace

QString PreviewFixture::timeZoneOf(const QString &path)
{
    return resolvedObject(path).value(QStringLiteral("timeZone")).toString();
}

PreviewFixture PreviewFixture::load(const QString &path)
{
    const QJsonObject root = resolvedObject(path);
    PreviewFixture f;
    f.timeZone = root.value(QStringLiteral("timeZone")).toString();
    f.now = localInstant(root.value(QStringLiteral("now")), QStringLiteral("now"));
    // weekDate falls back to now, so a fixture that shows the week it lies in needs only the
    // present instant.
    f.weekDate = root.contains(QStringLiteral("weekDate"))
                     ? localInstant(root.value(QStringLiteral("weekDate")), QStringLiteral("weekDate"))
                     : f.now;
    f.settings = root.value(QStringLiteral("settings")).toObject().toVariantMap();
    f.users = listOf<records::User>(root, "users");
    // Entries that are not texts become empty texts, which can match only an empty pseudo in
    // applyStore.
    for (const QJsonValue &v : root.value(QStringLiteral("selectPeople")).toArray())
        f.selectPeople.append(v.toString());
    f.projects = listOf<records::Project>(root, "projects");
    f.equipments = listOf<records::Equipment>(root, "equipments");
    f.week = listOf<records::Sprint>(root, "week");
    f.postits = listOf<records::PostIt>(root, "postits");
    f.reservations = listOf<records::Reservation>(root, "reservations");
    // An absent "modes" gives an empty object, so each toggle takes the default given here, which
    // equals the struct's own default.
    const QJsonObject modes = root.value(QStringLiteral("modes")).toObject();
    f.carEnable = modes.value(QStringLiteral("carEnable")).toBool(false);
    f.checkEnable = modes.value(QStringLiteral("checkEnable")).toBool(false);
    f.postitEnable = modes.value(QStringLiteral("postitEnable")).toBool(true);
    return f;
}

void PreviewFixture::applySettings(Settings &settings) const
{
    // Only keys the fixture names are written; every other setting keeps the value it already had.
    for (auto it = this->settings.cbegin(); it != this->settings.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

void PreviewFixture::applyModes(MainViewState &state) const
{
    state.setWeekDate(weekDate);
    state.setCarEnable(carEnable);
    state.setCheckEnable(checkEnable);
    state.setPostitEnable(postitEnable);
}

void PreviewFixture::applyStore(TestStore &api) const
{
    // Pseudos in selectPeople with no matching user are dropped, and the selection holds the user
    // records themselves, the same values publish receives in the users list.
    QSet<records::User> chosen;
    for (const records::User &u : users) {
        if (selectPeople.contains(u.pseudo))
            chosen.insert(u);
    }
    StoreSeed::publish(api, users, chosen, projects, equipments, week, postits, reservations);
}
