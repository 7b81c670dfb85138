/*
 * Cuts a sprint at half its length in whole minutes; e.g. 61 minutes from 9:00 gives 9:00–9:30 and
 * 9:30–10:01.
 */
#include "sprintsplit.h"

namespace SprintSplit {

std::pair<records::Sprint, records::Sprint> halves(const records::Sprint &sprint)
{
    const QDateTime start = sprint.startDateTime();
    const qint64 half = sprint.durationMinutes() / 2; // truncated toward zero
    const QDateTime middle = start.addSecs(half * 60);
    records::Sprint first = sprint;
    first.setEndDateTime(middle);
    records::Sprint second = sprint;
    second.setStartDateTime(middle);
    return {first, second};
}

} // namespace SprintSplit
