/*
 * Builds the dated demo collections for a given Monday: sprints, absences, post-its and equipment
 * bookings, each from a static table whose days count from that Monday. Sprints are built first
 * because bookings refer to them: bookings() looks up a sprint id in the finished sprint list by
 * title and person, so renaming a block or moving its people breaks that link. Each collection
 * numbers its records with its own counter in table order: sprints from 501, absences from 301,
 * post-its from 401 and bookings from 201. Reordering a table therefore changes the ids.
 */
#include "demoschedule.h"

#include "demotext.h"

#include <QJsonObject>
#include <QTime>

namespace Fake {

namespace {

using namespace Demo;

// A block of work; the back end keeps one sprint per person of `people`, all with the
// same title, days and hours, which is how a shared block looks. Days count from this
// week's Monday. A missing start hour or an empty end hour makes the block all-day.
struct Block {
    Text title;
    Text people; // blank-separated pseudos
    // The table keeps these offsets within 0–4 and 7–11, the weekdays the test's week check
    // accepts.
    int first, last;
    Text startHour, endHour;
    // These are ids into the reference collections built in demoseed.cpp. A rate card must belong
    // to the block's own project, because the test matches both.
    Text project, rateCard, proposal, description, tags;
};

// On day 0, hugo's 14:00–18:00 and 16:00–17:00 blocks give the same-person clash the test
// requires. Multi-person blocks appear in both weeks. The salon has an empty end hour and several
// blocks have no hours, which covers both all-day forms.
const Block blocks[] = {
    // This week.
    {"Atelier de lancement — Maison Verdier", "camille lea theo", 0, 0, "09:30", "12:00", "101", "11", "1",
     "Ordre du jour partagé. Visio : https://meet.google.com/vdr-lnch-atl", "client"},
    {"Maquettes page d'accueil", "hugo", 0, 0, "14:00", "18:00", "102", nullptr, nullptr, nullptr, nullptr},
    {"Point client Boulangerie Pétrin", "hugo", 0, 0, "16:00", "17:00", "102", nullptr, nullptr,
     "Appel avec Mme Roussel", "client"},
    {"Plan média — arbitrages", "ines", 0, 0, "10:00", "12:00", "108", nullptr, nullptr, nullptr, nullptr},
    {"Réservation en ligne — développement", "jules", 0, 2, "09:00", "18:00", "109", "18", nullptr, nullptr, nullptr},
    {"Tournage spot printemps", "malik ines", 1, 2, nullptr, nullptr, "103", "14", "2",
     "Départ 7 h 30 du bureau avec le Kangoo", "tournage"},
    {"Rédaction des fiches produits", "sarah", 1, 1, "09:00", "12:30", "105", nullptr, nullptr, nullptr, nullptr},
    {"Pistes créatives identité", "camille sarah", 2, 2, "09:00", "12:00", "107", nullptr, "4", nullptr, nullptr},
    {"Retouches photo catalogue", "theo", 2, 2, "14:00", "18:00", "106", "17", "3", nullptr, nullptr},
    {"Export catalogue imprimeur", "theo", 2, 2, "15:00", "16:30", "106", nullptr, nullptr, nullptr, nullptr},
    {"Revue hebdomadaire", "camille hugo jules", 3, 3, "10:00", "11:00", "144", nullptr, nullptr,
     "https://meet.google.com/rev-hebd-omd", "interne"},
    {"Salon Créativ' Lyon", "jules", 3, 4, "09:00", "", "116", nullptr, nullptr, "Stand B12, hall 3", nullptr},
    {"Formation Figma avancé", "lea malik", 4, 4, "09:00", "17:00", "144", nullptr, nullptr, nullptr, "formation"},
    {"Ateliers utilisateurs", "sarah theo", 4, 4, "14:00", "16:00", "110", nullptr, nullptr, nullptr, nullptr},
    {"Veille graphique", "lea", 1, 1, nullptr, nullptr, "144", nullptr, nullptr, nullptr, nullptr},
    // Next week.
    {"Atelier de lancement — restitution", "camille lea theo", 7, 7, "10:00", "12:00", "101", "11", "1", nullptr,
     "client"},
    {"Montage spot printemps", "malik", 7, 8, nullptr, nullptr, "103", "15", nullptr, nullptr, nullptr},
    {"Intégration site vitrine", "hugo", 8, 8, "09:00", "18:00", "102", nullptr, nullptr, nullptr, nullptr},
    {"Appel développeur", "hugo", 8, 8, "11:00", "11:30", "102", nullptr, nullptr, nullptr, nullptr},
    {"Shooting packaging", "ines theo", 8, 8, "09:00", "13:00", "111", nullptr, nullptr, nullptr, nullptr},
    {"Comité de pilotage", "hugo sarah theo", 9, 9, "14:00", "15:30", "104", nullptr, nullptr,
     "Salle Verrière ou https://meet.google.com/cop-ilh-elio", nullptr},
    {"Recette application mobile", "lea", 9, 9, "09:00", "12:00", "113", nullptr, nullptr, nullptr, nullptr},
    {"Réponse appel d'offres Région", "camille jules", 10, 10, "09:00", "12:00", "112", nullptr, "5", nullptr, nullptr},
    {"Séminaire d'agence", "camille hugo jules lea malik ines theo sarah", 11, 11, nullptr, nullptr, "147", nullptr,
     nullptr, "Journée au vert, covoiturage à organiser", "interne"},
};

// With monday 2026-03-02, day(8) is "2026-03-10" and at(1, "07:30") is "2026-03-03 07:30:00"; at()
// always adds the seconds.
struct Dates {
    QDate monday;
    QString day(int n) const { return monday.addDays(n).toString(QStringLiteral("yyyy-MM-dd")); }
    QString at(int n, Text hour) const { return day(n) + u' ' + s(hour) + QStringLiteral(":00"); }
};

// Working days: the hours over 8 on one day, otherwise one per day.
double length(const Block &b)
{
    // Multi-day blocks, blocks lacking a start or end hour, and the empty end hour all count whole
    // days. The salon's days 3 to 4 give 2, and a one-day block without hours gives 1.
    if (b.first != b.last || !b.startHour || !b.endHour || !*b.endHour)
        return b.last - b.first + 1;
    const QTime start = QTime::fromString(s(b.startHour), QStringLiteral("HH:mm"));
    const QTime end = QTime::fromString(s(b.endHour), QStringLiteral("HH:mm"));
    // A same-day block's seconds are divided by an eight-hour day: 09:30–12:00 is 9000 s and gives
    // 0.3125, while 09:00–18:00 gives 1.125.
    return start.secsTo(end) / 28800.0;
}

// Expands each block into one sprint per listed person with consecutive ids, so the first block's
// three people get 501, 502 and 503.
QJsonArray sprints(const Dates &d)
{
    QJsonArray out;
    int id = 501;
    for (const Block &b : blocks) {
        for (const QString &person : s(b.people).split(u' ')) {
            QJsonObject o{{QStringLiteral("id"), QString::number(id++)},
                          {QStringLiteral("title"), s(b.title)},
                          {QStringLiteral("time"), length(b)},
                          {QStringLiteral("start_date"), d.day(b.first)},
                          {QStringLiteral("end_date"), d.day(b.last)},
                          {QStringLiteral("assigned_people"), person},
                          {QStringLiteral("last_update"), d.at(-3, "17:45")}};
            put(o, "start_hour", b.startHour);
            put(o, "end_hour", b.endHour);
            put(o, "project_id", b.project);
            put(o, "project_rate_card_id", b.rateCard);
            put(o, "proposal_id", b.proposal);
            put(o, "description", b.description);
            put(o, "tags", b.tags);
            out.append(o);
        }
    }
    return out;
}

// Returns the id of the first sprint with exactly this title and person, or an empty string if
// none matches; the test then fails to resolve that empty id.
QString sprintId(const QJsonArray &sprints, Text title, Text person)
{
    for (const QJsonValue &v : sprints) {
        const QJsonObject o = v.toObject();
        if (o.value(QLatin1String("title")).toString() == s(title) &&
            o.value(QLatin1String("assigned_people")).toString() == s(person))
            return o.value(QLatin1String("id")).toString();
    }
    return {};
}

// Some rows fall outside the two weeks (days -10 to -3 and day 14), and the rest stay on weekdays.
// half_day takes 0, 1 and 2, and the types mix plain and suffixed identifiers, all of which are
// listed in the test's absenceTypes.
QJsonArray absences(const Dates &d)
{
    struct A {
        Text pseudo;
        int first, last, halfDay;
        Text detail, type, status;
    };
    static const A rows[] = {
        {"sarah", 0, 0, 0, "", "maladie", "accepted"},
        {"ines", 3, 4, 0, "Vacances en famille", "conges_payes", "accepted"},
        {"hugo", 4, 4, 1, "Télétravail le matin", "home_office", "accepted"},
        {"lea", 2, 2, 2, "", "rtt", "waiting"},
        {"theo", 7, 7, 2, "", "rtt_675734c3c4a76", "waiting"},
        {"jules", 8, 9, 0, "Semaine école (alternance)", "cole_675734c3b9aa4", "accepted"},
        {"lea", 9, 9, 1, "Récupération du salon", "recuperation", "waiting"},
        {"malik", 10, 11, 0, "Pont", "congs_pays_675734c3c6d77", "refused"},
        {"camille", -10, -9, 0, "Déménagement", "conges_speciaux_65cb4d794df34", "accepted"},
        {"theo", -4, -3, 0, "", "maladie_675734c3bbd6e", "accepted"},
        {"sarah", 14, 14, 0, "", "sans_solde_675734c3c2783", "waiting"},
    };
    QJsonArray out;
    int id = 301;
    for (const A &a : rows)
        out.append(QJsonObject{{QStringLiteral("id"), QString::number(id++)},
                               {QStringLiteral("pseudo"), s(a.pseudo)},
                               {QStringLiteral("start_date"), d.day(a.first)},
                               {QStringLiteral("end_date"), d.day(a.last)},
                               {QStringLiteral("half_day"), a.halfDay},
                               {QStringLiteral("hr_detail"), s(a.detail)},
                               {QStringLiteral("type"), s(a.type)},
                               {QStringLiteral("status"), s(a.status)}});
    return out;
}

// item is an id in Project, Clients or Proposal depending on type, and perso rows have none. Every
// day is a weekday of this week or the next, as the test requires.
QJsonArray postits(const Dates &d)
{
    struct P {
        Text type, item, text;
        int day;
        Text status, people, invoice, opportunity;
    };
    static const P rows[] = {
        {"projet", "101", "Envoyer le compte rendu de l'atelier", 0, "0", "camille lea", nullptr, nullptr},
        {"projet", "103", "Valider le plan de tournage", 1, "1", "malik ines", nullptr, nullptr},
        {"crm", "2", "Rappeler Mme Roussel pour le devis", 1, "0", "hugo", nullptr, nullptr},
        {"proposal", "4", "Relancer la proposition identité", 2, "1", "sarah camille", nullptr, nullptr},
        {"perso", nullptr, "Réserver le train pour Lyon", 2, "0", "jules", nullptr, nullptr},
        {"crm", "5", "Préparer la rencontre annuelle", 3, "0", "theo", "FAC-2211", "OPP-87"},
        {"proposal", "5", "Déposer le dossier d'appel d'offres", 10, "0", "camille jules", nullptr, nullptr},
        {"perso", nullptr, "Anniversaire de Léa 🎂", 9, "0", "hugo ines sarah", nullptr, nullptr},
        {"projet", "113", "Envoyer la recette au client", 9, "0", "lea", nullptr, nullptr},
    };
    QJsonArray out;
    int id = 401;
    for (const P &p : rows) {
        QJsonObject o{{QStringLiteral("id"), QString::number(id++)},
                      {QStringLiteral("type"), s(p.type)},
                      {QStringLiteral("libelle"), s(p.text)},
                      {QStringLiteral("date"), d.day(p.day)},
                      {QStringLiteral("status"), s(p.status)}};
        put(o, "id_item", p.item);
        put(o, "assigned_to", p.people);
        put(o, "invoice_system_id", p.invoice);
        put(o, "opportunity_id", p.opportunity);
        out.append(o);
    }
    return out;
}

// person is a user id, not a pseudo. The Lyon salon booking spans days 3 to 4, and the two day-2
// bookings, 09:00–11:00 and 10:00–12:00, are the single-day clash the test counts.
QJsonArray bookings(const Dates &d, const QJsonArray &sprintList)
{
    struct B {
        Text equipment, title;
        int firstDay;
        Text start;
        int lastDay;
        Text end, person, sprintTitle, sprintPerson;
    };
    static const B rows[] = {
        {"4", "Atelier de lancement", 0, "09:30", 0, "12:00", nullptr, "Atelier de lancement — Maison Verdier",
         "camille"},
        {"1", "Rendez-vous Boulangerie Pétrin", 0, "15:30", 0, "17:30", "2", nullptr, nullptr},
        {"2", "Tournage spot printemps", 1, "07:30", 1, "19:00", "5", "Tournage spot printemps", "malik"},
        {"1", "Livraison imprimeur", 2, "09:00", 2, "11:00", "7", nullptr, nullptr},
        {"3", "Rendez-vous Maison Verdier", 2, "10:00", 2, "12:00", "1", nullptr, nullptr},
        {"3", "Salon Créativ' Lyon", 3, "07:00", 4, "20:00", "3", "Salon Créativ' Lyon", "jules"},
        {"5", "Shooting packaging", 8, "09:00", 8, "13:00", "6", nullptr, nullptr},
        {"2", "Repérages", 9, "08:00", 9, "12:00", "5", nullptr, nullptr},
    };
    QJsonArray out;
    int id = 201;
    for (const B &b : rows) {
        QJsonObject o{{QStringLiteral("id"), QString::number(id++)},
                      {QStringLiteral("equipment_room_id"), s(b.equipment)},
                      {QStringLiteral("title"), s(b.title)},
                      {QStringLiteral("start_date"), d.at(b.firstDay, b.start)},
                      {QStringLiteral("end_date"), d.at(b.lastDay, b.end)}};
        put(o, "assign_to", b.person);
        // A linked booking takes the sprint id of the named person from the list built first. That
        // person must be among the block's people, or the id comes back empty.
        if (b.sprintTitle)
            o.insert(QStringLiteral("sprint_id"), sprintId(sprintList, b.sprintTitle, b.sprintPerson));
        out.append(o);
    }
    return out;
}

} // namespace

// Builds the sprint list once and passes that same list to bookings(), so the sprint ids in
// bookings match the returned sprints.
QHash<QString, QJsonArray> demoSchedule(const QDate &monday)
{
    const Dates d{monday};
    const QJsonArray sprintList = sprints(d);
    return {
        {QStringLiteral("Sprint"), sprintList},
        {QStringLiteral("Absence"), absences(d)},
        {QStringLiteral("Postit"), postits(d)},
        {QStringLiteral("EquipmentRoomBooking"), bookings(d, sprintList)},
    };
}

} // namespace Fake
