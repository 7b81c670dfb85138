#pragma once
// A schedule to look at: people, projects, the loaded week, post-its, bookings, settings,
// display modes and a fixed present instant, read from one JSON file and put into a store
// that has no back end.
//
// {
//   "timeZone": "Europe/Paris",            machine zone for the run (optional)
//   "now": "2026-03-04T10:30:00",          the present instant, local time
//   "weekDate": "2026-03-04T10:30:00",     the shown week (optional: "now")
//   "settings": {"userName": "lea", "calHours": "16,38", ...},
//   "users": [User...], "selectPeople": ["lea", ...] (pseudos of users),
//   "projects": [Project...], "equipments": [Equipment...],
//   "week": [Sprint...] (the loaded week), "postits": [PostIt...],
//   "reservations": [Reservation...],
//   "modes": {"carEnable": false, "checkEnable": false, "postitEnable": true},
//   "base": "other.json"                   optional: that fixture (next to this one), with
//                                          the keys given here replacing its own
// }

#include "records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

class TestStore;
class MainViewState;
class Settings;

struct PreviewFixture {
    QString timeZone;
    QDateTime now;
    QDateTime weekDate;
    QVariantMap settings;
    QList<records::User> users;
    QStringList selectPeople;
    QList<records::Project> projects;
    QList<records::Equipment> equipments;
    QList<records::Sprint> week;
    QList<records::PostIt> postits;
    QList<records::Reservation> reservations;
    bool carEnable = false;
    bool checkEnable = false;
    bool postitEnable = true;

    // Reads the file; throws Error with a readable description when it does not fit.
    static PreviewFixture load(const QString &path);
    // The zone must be set before any local time is read.
    static QString timeZoneOf(const QString &path);

    void applySettings(Settings &settings) const;
    void applyModes(MainViewState &state) const;
    // People, choice, projects, equipment, loaded week, post-its and bookings.
    void applyStore(TestStore &api) const;
};
