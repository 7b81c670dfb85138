#pragma once
// Parser of the back end's query texts, e.g.
//   { Sprint( limit: 250 filter:{ start_date:{gte:"2026-03-02"} } ) { id title } }
// Whitespace (blanks, line feeds) is free between tokens: the exact layout a client sends
// is checked by tests through the request log, not here.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Fake {

struct QueryCondition {
    QString field;
    QString op;          // "eq", "in", "gte" or "leq"
    bool isList = false; // the value was written as [ ... ]
    QStringList values;  // one text, or the texts of the list
};

struct Query {
    QString entity;
    std::optional<qint64> limit;
    QList<QueryCondition> conditions; // all ANDed
    QStringList fields;               // the selection, in written order
};

struct QueryParse {
    std::optional<Query> query;
    QString error; // why the text was refused, with the offset where it went wrong
};

QueryParse parseQuery(const QString &text);

} // namespace Fake
