/*
 * Generates a reproducible synthetic week: a Mersenne Twister seeded with `seed` makes the same
 * sprints for the same seed, and weekSprintReply wraps that list in a successful search response
 * encoded as JSON.
 */
#include "benchdata.h"

#include <random>

QList<records::Sprint> weekSprints(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    const QStringList people{"alice", "bruno", "chloe", "david", "emma", "fanny", "gael",  "hugo",
                             "ines",  "jules", "karim", "lea",   "malo", "nora",  "oscar", "paul"};
    QList<records::Sprint> out;
    int id = 1000;
    while (out.size() < count) {
        records::Sprint s(QStringLiteral("2026-02-27 10:12:00"));
        const int day = 2 + int(rng() % 5);
        const int startSlot = 16 + int(rng() % 18); // 08:00 to 16:30
        const int length = 1 + int(rng() % 8);
        s.title = QStringLiteral("Projet %1 - phase %2").arg(rng() % 60).arg(rng() % 4);
        s.description = QStringLiteral("Réunion https://meet.example.com/%1 et notes").arg(rng() % 1000);
        s.project_id = QString::number(100 + rng() % 60);
        s.start_date = s.end_date = QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0'));
        // About one sprint in ten is all day: it keeps its start hour but gets an empty end hour.
        const bool allDay = rng() % 10 == 0;
        s.start_hour =
            QStringLiteral("%1:%2").arg(startSlot / 2, 2, 10, QLatin1Char('0')).arg(startSlot % 2 ? "30" : "00");
        // Capped at slot 39 (19:30): a start at slot 33 with length 8 would reach 41, and ends at
        // 19:30 instead.
        const int endSlot = std::min(startSlot + length, 39);
        s.end_hour =
            allDay ? QString()
                   : QStringLiteral("%1:%2").arg(endSlot / 2, 2, 10, QLatin1Char('0')).arg(endSlot % 2 ? "30" : "00");
        // Half-hour slots over 16, so 8 slots gives 0.5.
        s.time = float(length) / 16.f;
        s.tags = QStringLiteral("design");
        s.project_rate_card_id = QString::number(rng() % 20);
        // One sprint in four is shared by 2 to 4 consecutive people, wrapping around the list;
        // each copy gets its own id, and the loop stops at `count`, so the last group may be cut
        // short.
        const int sharers = rng() % 4 == 0 ? 2 + int(rng() % 3) : 1;
        const int first = int(rng() % people.size());
        for (int k = 0; k < sharers && out.size() < count; ++k) {
            records::Sprint copy = s;
            copy.id = QString::number(id++);
            copy.assigned_people = people[(first + k) % people.size()];
            out.append(copy);
        }
    }
    return out;
}

QByteArray weekSprintReply(int count, unsigned seed)
{
    records::SprintSearchResponse reply;
    reply.success = true;
    reply.data.Sprint = weekSprints(count, seed);
    return json::encode(reply);
}
