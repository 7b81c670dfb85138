#pragma once
// The exact query texts the store sends, layout included (spaces, trailing spaces, line
// feeds): the back end's parser accepts them as they stand. Values go through QueryUtils.

#include <QString>
#include <QStringList>

namespace BackendQueries {

// The "limit" of the list queries: no reply may hold more elements.
constexpr int peopleLimit = 30; // people and equipment
constexpr int pageLimit = 250;  // sprints, absences, post-its, bookings, projects, rate cards

QString people();
QString equipment();
QString weekSprints(const QStringList &pseudos, const QString &monday, const QString &friday);
QString absences(const QStringList &pseudos, const QString &from, const QString &to);
QString weekPostits(const QStringList &pseudos, const QString &monday, const QString &friday);
QString weekBookings(const QString &monday, const QString &upperBound);
QString allProjects();
QString project(const QString &id);
QString rateCards(const QString &projectId);
QString client(const QString &id);
QString proposal(const QString &id);

} // namespace BackendQueries
