#pragma once
// The fake's stored records, one collection per back-end entity ("User", "Sprint", ...),
// with the fields each entity knows and the evaluation of parsed queries against them.
// Records are raw JSON objects, so a test can store any value, wrong types included.

#include "querylanguage.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Fake {

class Collections {
public:
    Collections();

    static QStringList names();
    bool contains(const QString &name) const { return m_collections.contains(name); }

    // Replaces a collection; refuses an unknown name or an element that is not an object.
    bool seed(const QString &name, const QJsonArray &records);
    QJsonArray records(const QString &name) const;
    QList<QJsonObject> &mutableRecords(const QString &name) { return m_collections[name].records; }
    qsizetype indexOfId(const QString &name, const QString &id) const;
    // A new id, above every integer id the collection holds or has handed out.
    QString takeNextId(const QString &name);

    // Absent optional fields are then sent as JSON null in query replies.
    void setAbsentAsNull(const QString &name, bool on);
    // Whether query replies carry "success":true (all but Project and ProjectRateCard do by default).
    void setSuccessKey(const QString &name, bool on);

    // The reply envelope of a query, or nothing with the reason in `error` (unknown entity,
    // field or filter field, or an operator given the wrong kind of value).
    std::optional<QJsonObject> answer(const Query &query, QString *error) const;

private:
    struct Collection {
        QStringList fields;     // selectable and filterable
        QStringList filterOnly; // filterable associations that replies never show
        QList<QJsonObject> records;
        qint64 lastId = 0;
        bool absentAsNull = false;
        bool successKey = true;
    };

    bool matches(const QString &entity, const QJsonObject &record, const QueryCondition &condition) const;

    QHash<QString, Collection> m_collections;
};

} // namespace Fake
