/*
 * Builds the query texts the store sends, each as a list of lines joined by QueryUtils::lines,
 * with values spliced in through QueryUtils quoting. The list queries cap their replies at
 * peopleLimit or pageLimit. The single-item queries (project, client, proposal) select by id and
 * carry no limit. The range queries keep only items whose start_date is on or after the lower day
 * and whose end_date is on or before the upper day, so an item reaching outside the range is not
 * returned.
 */
#include "backendqueries.h"

#include "queryutils.h"

// The texts are written one query line per source line, as the back end receives them.
// clang-format off
namespace BackendQueries {

namespace {

QString quotedDay(const QString &day)
{
    // Days and date-times built by the store need no escaping; quoting them through the one
    // escaping function keeps every quoted value on the same path.
    return QueryUtils::quoted(day);
}

// The selected fields of the project queries, in order.
QStringList projectFieldLines()
{
    // Each field is indented by eight spaces, the depth of the field lines in the other queries.
    QStringList out;
    for (const char *f : {"title", "id", "type", "company_name", "legal_entity", "progress", "actif",
                          "last_updated_at", "is_internal", "is_rate_card_project"})
        out.append(QStringLiteral("        ") + QLatin1String(f));
    return out;
}

} // namespace

// All users up to peopleLimit, with no filter.
QString people()
{
    return QueryUtils::lines({"{", "    User(", "        limit: " + QString::number(peopleLimit), "    )", "    {",
                              "        id", "        pseudo",
                              "        entity", "        api_id", "    }", "}"});
}

// Equipment rooms share peopleLimit with the people query.
QString equipment()
{
    return QueryUtils::lines({"{", "    EquipmentRoom(", "        limit: " + QString::number(peopleLimit), "    )",
                              "    {", "        id",
                              "        label", "        description", "    }", "}"});
}

// Sprints of the given pseudos lying within monday to friday. The pseudos go through quotedList,
// unlike the standardList used by the absence and post-it queries. The selection names the same
// fourteen back-end fields that Sprint maps, in another order.
QString weekSprints(const QStringList &pseudos, const QString &monday, const QString &friday)
{
    return QueryUtils::lines({"{",
                              "    Sprint(",
                              "        limit: " + QString::number(pageLimit),
                              "        filter:{",
                              "            assigned_people:{in:" + QueryUtils::quotedList(pseudos) + "}",
                              "            start_date:{gte:" + quotedDay(monday) + "}",
                              "            end_date:{leq:" + quotedDay(friday) + "}",
                              "        }",
                              "    )",
                              "    {",
                              "        title",
                              "        description",
                              "        id",
                              "        project_id",
                              "        time",
                              "        start_date",
                              "        end_date",
                              "        assigned_people",
                              "        project_rate_card_id",
                              "        start_hour",
                              "        end_hour",
                              "        last_update",
                              "        tags",
                              "        proposal_id",
                              "    }",
                              "}"});
}

// Absences filter on `pseudo` rather than on assigned people. The caller supplies from and to
// rather than a week's Monday and Friday. The selection lines keep their seven-space indent and
// trailing spaces as the back end receives them.
QString absences(const QStringList &pseudos, const QString &from, const QString &to)
{
    return QueryUtils::lines({"{",
                              "    Absence(",
                              "        limit: " + QString::number(pageLimit),
                              "        filter:{",
                              "            pseudo:{in:" + QueryUtils::standardList(pseudos) + "}",
                              "            start_date:{gte:" + quotedDay(from) + "}",
                              "            end_date:{leq:" + quotedDay(to) + "}",
                              "        }",
                              "    )",
                              "    {",
                              "       id  ",
                              "       pseudo  ",
                              "       start_date  ",
                              "       end_date   ",
                              "       type  ",
                              "       status  ",
                              "       half_day  ",
                              "       hr_detail",
                              "    }",
                              "}"});
}

// A post-it has a single `date`, so both bounds sit in one filter object on one line: gte Monday,
// then leq Friday after a comma.
QString weekPostits(const QStringList &pseudos, const QString &monday, const QString &friday)
{
    return QueryUtils::lines({"{",
                              "    Postit(",
                              "        limit: " + QString::number(pageLimit),
                              "        filter:{",
                              "            assigned_to:{in:" + QueryUtils::standardList(pseudos) + "}",
                              "            date:{gte:" + quotedDay(monday) + ",leq:" + quotedDay(friday) + "}",
                              "        }",
                              "    )",
                              "    {",
                              "        id",
                              "        type",
                              "        id_item",
                              "        libelle",
                              "        date",
                              "        status",
                              "        assigned_to",
                              "    }",
                              "}"});
}

// Bookings are filtered by dates only, for every person and room. The caller passes the upper
// bound rather than a Friday.
QString weekBookings(const QString &monday, const QString &upperBound)
{
    return QueryUtils::lines({"{",
                              "    EquipmentRoomBooking(",
                              "        limit: " + QString::number(pageLimit),
                              "        filter:{",
                              "            start_date:{gte:" + quotedDay(monday) + "}",
                              "            end_date:{leq:" + quotedDay(upperBound) + "}",
                              "        }",
                              "    )",
                              "    {",
                              "       id  ",
                              "       equipment_room_id  ",
                              "       sprint_id  ",
                              "       title    ",
                              "       start_date   ",
                              "       end_date",
                              "       assign_to",
                              "    }",
                              "}"});
}

// Only active projects: actif equal to the quoted text "1", given as a string.
QString allProjects()
{
    // The head, projectFieldLines() and the closing lines are joined into one QStringList before
    // QueryUtils::lines.
    return QueryUtils::lines(QStringList{"{", "    Project(", "        limit: " + QString::number(pageLimit),
                                         "        filter: {",
                                         "            actif:{eq:" + QueryUtils::quoted(QStringLiteral("1")) + "}",
                                         "        }", "    ) {"} +
                             projectFieldLines() + QStringList{"    }", "}"});
}

// One project by id, with the same field lines as allProjects() but no limit and no actif filter,
// so an inactive project can still be read.
QString project(const QString &id)
{
    return QueryUtils::lines(QStringList{"{", "    Project(", "        filter: {",
                                         "            id:{eq:" + QueryUtils::quoted(id) + "}", "        }", "    ) {"} +
                             projectFieldLines() + QStringList{"    }", "}"});
}

// Rate cards of one project, capped at pageLimit.
QString rateCards(const QString &projectId)
{
    return QueryUtils::lines({"{", "    ProjectRateCard(", "        limit: " + QString::number(pageLimit),
                              "        filter: {",
                              "            project_id:{eq:" + QueryUtils::quoted(projectId) + "}", "        }",
                              "    ) {", "        id", "        rate_card_row_label", "        category",
                              "        quantity", "        unit_type", "        advancement", "    }", "}"});
}

// One client by id, with its company and name fields.
QString client(const QString &id)
{
    return QueryUtils::lines({"{", "    Clients(", "        filter: {", "            id:{eq:" + QueryUtils::quoted(id) + "}",
                              "        }", "    ) {", "        id", "        company_id", "        company",
                              "        designation", "        lastname", "        firstname", "    }", "}"});
}

QString proposal(const QString &id)
{
    // This id line has a ten-space indent and two trailing spaces, unlike the other id filters.
    return QueryUtils::lines({"{", "    Proposal(", "        filter: {",
                              "          id:{eq:" + QueryUtils::quoted(id) + "}  ", "        }", "    ) {", "        id",
                              "        client_id", "        title", "    }", "}"});
}

} // namespace BackendQueries
// clang-format on
