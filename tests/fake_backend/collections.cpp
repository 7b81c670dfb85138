/*
 * Keeps the fake back end's records in memory, one collection per entity name, each with its
 * selectable fields, optional filter-only fields, JSON object records, an id counter and two reply
 * flags. The constructor registers every entity. Tests replace records with seed, edit them
 * through mutableRecords and get new ids from takeNextId. answer checks a parsed Query against the
 * field lists, keeps the records that matches accepts for every condition, copies out the
 * requested fields and wraps the rows in the reply envelope.
 */
#include "collections.h"

namespace Fake {

namespace {

// Drops empty pieces, so repeated blanks do no harm. The joined literals in the constructor end
// each piece with a blank; without it, two field names would fuse into one.
QStringList split(const char *fields)
{
    return QString::fromLatin1(fields).split(u' ', Qt::SkipEmptyParts);
}

// A stored value as the text that the filters compare; numbers are written the way the
// back end would print them. Other JSON types never match.
std::optional<QString> filterText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        // Example: 3.0 casts to 3, compares equal and prints as "3"; 2.5 casts to 2, differs, and
        // prints with up to 17 significant digits as "2.5".
        const double d = value.toDouble();
        const auto whole = static_cast<qint64>(d);
        return static_cast<double>(whole) == d ? QString::number(whole) : QString::number(d, 'g', 17);
    }
    // Booleans, null, arrays, objects and a missing field all land here, so no condition, "in"
    // included, can match them.
    return std::nullopt;
}

} // namespace

// answer refuses any field not listed here. The last two lines turn the success key off for
// Project and ProjectRateCard; every other entity keeps the default of true.
Collections::Collections()
{
    m_collections[QStringLiteral("User")].fields = split("id pseudo entity api_id");
    m_collections[QStringLiteral("EquipmentRoom")].fields = split("id label description");
    m_collections[QStringLiteral("Sprint")].fields =
        split("id title description project_id time start_date start_hour end_date end_hour assigned_people "
              "project_rate_card_id last_update tags proposal_id");
    m_collections[QStringLiteral("Absence")].fields =
        split("id pseudo start_date end_date half_day hr_detail type status");
    m_collections[QStringLiteral("Postit")].fields =
        split("id type id_item invoice_system_id opportunity_id libelle date status assigned_to");
    m_collections[QStringLiteral("EquipmentRoomBooking")].fields =
        split("id equipment_room_id sprint_id title start_date end_date assign_to");
    m_collections[QStringLiteral("Clients")].fields = split("id company_id company designation lastname firstname");
    m_collections[QStringLiteral("Proposal")].fields = split("id client_id title");
    m_collections[QStringLiteral("Project")].fields =
        split("id title type company_name legal_entity progress actif last_updated_at is_internal "
              "is_rate_card_project");
    m_collections[QStringLiteral("ProjectRateCard")].fields =
        split("id rate_card_row_label category quantity unit_type advancement");
    // project_id can appear in a condition but not in the selection, because answer checks
    // selected fields against fields alone.
    m_collections[QStringLiteral("ProjectRateCard")].filterOnly = split("project_id");
    m_collections[QStringLiteral("Project")].successKey = false;
    m_collections[QStringLiteral("ProjectRateCard")].successKey = false;
}

// Lists the same ten names the constructor registers, without reading m_collections, so a new
// entity must be added in both places.
QStringList Collections::names()
{
    return split("User EquipmentRoom Sprint Absence Postit EquipmentRoomBooking Clients Proposal Project "
                 "ProjectRateCard");
}

// Every element is checked before anything is stored, so a refused array leaves the old records in
// place. Resetting lastId lets ids restart just above the highest integer id in the new records.
bool Collections::seed(const QString &name, const QJsonArray &records)
{
    if (!contains(name))
        return false;
    QList<QJsonObject> objects;
    for (const QJsonValue &v : records) {
        if (!v.isObject())
            return false;
        objects.append(v.toObject());
    }
    Collection &c = m_collections[name];
    c.records = objects;
    c.lastId = 0;
    return true;
}

// An unknown name yields an empty array, since value() returns a default Collection.
QJsonArray Collections::records(const QString &name) const
{
    QJsonArray out;
    for (const QJsonObject &o : m_collections.value(name).records)
        out.append(o);
    return out;
}

// Compares with the id as a JSON string, so a record holding the number 7 is not found by "7".
// Returns -1 for no match or an unknown collection.
qsizetype Collections::indexOfId(const QString &name, const QString &id) const
{
    const QList<QJsonObject> &records = m_collections.value(name).records;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).value(QLatin1String("id")) == QJsonValue(id))
            return i;
    }
    return -1;
}

// Example: string ids "3" and "10" with lastId 0 give 11. If that record is then removed, lastId
// still holds 11, so the next call returns 12. A numeric JSON id converts to empty text, fails to
// parse and is skipped.
QString Collections::takeNextId(const QString &name)
{
    Collection &c = m_collections[name];
    qint64 highest = c.lastId;
    for (const QJsonObject &o : c.records) {
        bool ok = false;
        const qint64 id = o.value(QLatin1String("id")).toString().toLongLong(&ok);
        if (ok)
            highest = std::max(highest, id);
    }
    c.lastId = highest + 1;
    return QString::number(c.lastId);
}

void Collections::setAbsentAsNull(const QString &name, bool on)
{
    if (contains(name))
        m_collections[name].absentAsNull = on;
}

void Collections::setSuccessKey(const QString &name, bool on)
{
    if (contains(name))
        m_collections[name].successKey = on;
}

// eq, gte and leq use only the first value, or empty text when there is none. gte and leq compare
// code units, so "10" sorts before "9", while fixed-width YYYY-MM-DD text sorts in order. Any
// other operator falls through to the membership test at the end.
bool Collections::matches(const QString &entity, const QJsonObject &record, const QueryCondition &condition) const
{
    const std::optional<QString> stored = filterText(record.value(condition.field));
    if (!stored)
        return false;
    const QString &value = condition.values.value(0);
    if (condition.op == QLatin1String("eq"))
        return *stored == value;
    if (condition.op == QLatin1String("gte"))
        return stored->compare(value) >= 0;
    if (condition.op == QLatin1String("leq"))
        return stored->compare(value) <= 0;
    // "in": a post-it is for several people, named in one blank-separated text.
    if (entity == QLatin1String("Postit") && condition.field == QLatin1String("assigned_to")) {
        // Example: a stored "a b" matches the values ["b", "c"] because one of its names is
        // listed.
        const QStringList people = stored->split(u' ', Qt::SkipEmptyParts);
        return std::any_of(people.begin(), people.end(),
                           [&](const QString &p) { return condition.values.contains(p); });
    }
    return condition.values.contains(*stored);
}

// Checks run in order: entity, then each selected field, then each condition. The first failure
// writes its reason through error and returns nothing, so error must point to a string.
std::optional<QJsonObject> Collections::answer(const Query &query, QString *error) const
{
    const auto it = m_collections.constFind(query.entity);
    if (it == m_collections.constEnd()) {
        *error = QStringLiteral("unknown entity '%1'").arg(query.entity);
        return std::nullopt;
    }
    const Collection &c = *it;
    for (const QString &field : query.fields) {
        if (!c.fields.contains(field)) {
            *error = QStringLiteral("unknown field '%1'").arg(field);
            return std::nullopt;
        }
    }
    for (const QueryCondition &condition : query.conditions) {
        if (!c.fields.contains(condition.field) && !c.filterOnly.contains(condition.field)) {
            *error = QStringLiteral("unknown filter field '%1'").arg(condition.field);
            return std::nullopt;
        }
        // "in" must carry a list and every other operator a single value; a mismatch either way is
        // refused.
        if (condition.isList != (condition.op == QLatin1String("in"))) {
            *error = QStringLiteral("operator '%1' given the wrong kind of value").arg(condition.op);
            return std::nullopt;
        }
    }
    QJsonArray rows;
    for (const QJsonObject &record : c.records) {
        // The limit counts rows already selected: limit 30 with two matching records gives two
        // rows, and limit 0 gives none.
        if (query.limit && rows.size() >= *query.limit)
            break;
        // With no conditions, all_of is true and every record is selected.
        const bool selected = std::all_of(query.conditions.begin(), query.conditions.end(),
                                          [&](const QueryCondition &q) { return matches(query.entity, record, q); });
        if (!selected)
            continue;
        // A field the record lacks is left out of the row unless absentAsNull asks for an explicit
        // null.
        QJsonObject row;
        for (const QString &field : query.fields) {
            if (record.contains(field))
                row.insert(field, record.value(field));
            else if (c.absentAsNull)
                row.insert(field, QJsonValue::Null);
        }
        rows.append(row);
    }
    // Example: a User query yields {"data":{"User":[...]}}, plus "success":true unless successKey
    // is off.
    QJsonObject reply{{QStringLiteral("data"), QJsonObject{{query.entity, rows}}}};
    if (c.successKey)
        reply.insert(QStringLiteral("success"), true);
    return reply;
}

} // namespace Fake
