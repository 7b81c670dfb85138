#pragma once
// Realistic synthetic data for the benchmarks: a week of sprints for an agency.

#include "records.h"

// A week reply of `count` sprints (a quarter shared by 2-4 people, overlapping hours,
// some all-day) as the back end sends it.
QByteArray weekSprintReply(int count, unsigned seed = 7);
QList<records::Sprint> weekSprints(int count, unsigned seed = 7);
