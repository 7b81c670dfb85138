#pragma once
// The ids of a list of records, in order: how tests compare lists of projects or lines.

#include <QList>
#include <QStringList>

template <class Record>
QStringList ids(const QList<Record> &records)
{
    QStringList out;
    for (const Record &r : records)
        out.append(r.id);
    return out;
}
