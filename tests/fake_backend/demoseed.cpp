/*
 * Builds the whole demo data set for the week containing a given day. demoData finds that week's
 * Monday, takes the dated collections from demoSchedule and adds the undated reference collections
 * built here. The dated records point into these tables: sprints cite projects, rate cards and
 * proposals, post-its cite items, and bookings cite equipment and users. The ids here must
 * therefore stay in step with the schedule tables. Only the project update times depend on the
 * week.
 */
#include "demoseed.h"

#include "demoschedule.h"

#include "demotext.h"

#include <QJsonObject>
#include <QTime>

namespace Fake {

namespace {

using namespace Demo;

// Counts from the Monday that demoData computes; only projects() uses it.
struct Week {
    QDate monday;
    // Day `n` counted from this week's Monday; next week starts at 7.
    QString day(int n) const { return monday.addDays(n).toString(QStringLiteral("yyyy-MM-dd")); }
};

// Eight users spread over three entities. api_id holds a six-digit uppercase hex colour, the form
// the test checks.
QJsonArray people()
{
    struct P {
        Text id, pseudo, entity, colour;
    };
    static const P rows[] = {
        {"1", "camille", "interne", "E74C3C"},   {"2", "hugo", "interne", "3498DB"},
        {"3", "jules", "interne", "F1C40F"},     {"4", "lea", "7_tisserans", "2ECC71"},
        {"5", "malik", "7_tisserans", "9B59B6"}, {"6", "ines", "7_tisserans", "E67E22"},
        {"7", "theo", "mira_solne", "1ABC9C"},   {"8", "sarah", "mira_solne", "34495E"},
    };
    QJsonArray out;
    for (const P &p : rows)
        out.append(QJsonObject{{QStringLiteral("id"), s(p.id)},
                               {QStringLiteral("pseudo"), s(p.pseudo)},
                               {QStringLiteral("entity"), s(p.entity)},
                               {QStringLiteral("api_id"), s(p.colour)}});
    return out;
}

// Five equipment records, whose ids 1 to 5 are the ones bookings refer to.
QJsonArray equipment()
{
    // The description holds the colour the week grid draws the equipment's bookings in.
    static const Text rows[][3] = {
        {"1", "Clio blanche", "#2F80ED"},   {"2", "Kangoo", "#E67E22"},       {"3", "Zoé", "#27AE60"},
        {"4", "Salle Verrière", "#8E44AD"}, {"5", "Studio photo", "#C0392B"},
    };
    QJsonArray out;
    for (const auto &r : rows)
        out.append(QJsonObject{{QStringLiteral("id"), s(r[0])},
                               {QStringLiteral("label"), s(r[1])},
                               {QStringLiteral("description"), s(r[2])}});
    return out;
}

// Twenty rows have actif "1" and two are inactive. is_rate_card_project is "1" exactly for 101,
// 103, 106, 109 and 118, the same projects that own rows in rateCards(), and the test compares
// these as sets.
QJsonArray projects(const Week &w)
{
    struct P {
        Text id, title, type, company, entity;
        double progress;
        Text actif, internal, rateCard;
    };
    static const P rows[] = {
        {"101", "Maison Verdier — lancement de marque", "forfait", "Maison Verdier", "7_tisserans", 15, "1", "0", "1"},
        {"102", "Site vitrine Boulangerie Pétrin", "regie", "Boulangerie Pétrin", "interne", 60, "1", "0", "0"},
        {"103", "Spot printemps Coopérative Alpine", "forfait", "Coopérative Alpine", "mira_solne", 35, "1", "0", "1"},
        {"104", "Refonte intranet Groupe Hélio", "regie", "Groupe Hélio", "interne", 80, "1", "0", "0"},
        {"105", "Fiches produits Atelier Linum", "forfait", "Atelier Linum", "7_tisserans", 45, "1", "0", "0"},
        {"106", "Catalogue automne Maison Verdier", "forfait", "Maison Verdier", "mira_solne", 70, "1", "0", "1"},
        {"107", "Identité visuelle Fondation Ondine", "forfait", "Fondation Ondine", "7_tisserans", 20, "1", "0", "0"},
        {"108", "Plan média Coopérative Alpine", "regie", "Coopérative Alpine", "interne", 5, "1", "0", "0"},
        {"109", "Réservation en ligne Gîtes du Vercors", "forfait", "Gîtes du Vercors", "interne", 50, "1", "0", "1"},
        {"110", "Tests utilisateurs Groupe Hélio", "regie", "Groupe Hélio", "mira_solne", 90, "1", "0", "0"},
        {"111", "Packaging Atelier Linum", "forfait", "Atelier Linum", "7_tisserans", 25, "1", "0", "0"},
        {"112", "Appel d'offres Région", nullptr, nullptr, "interne", 0, "1", "0", "0"},
        {"113", "Application mobile Gîtes du Vercors", "forfait", "Gîtes du Vercors", "interne", 65, "1", "0", "0"},
        {"114", "Rapport annuel Fondation Ondine", "forfait", "Fondation Ondine", "mira_solne", 10, "1", "0", "0"},
        {"115", "Newsletter Boulangerie Pétrin", "regie", "Boulangerie Pétrin", "7_tisserans", 95, "1", "0", "0"},
        {"116", "Stand salon Créativ' Lyon", "interne", nullptr, "interne", 75, "1", "1", "0"},
        {"117", "Vidéos tutoriels Groupe Hélio", "forfait", "Groupe Hélio", "mira_solne", 30, "1", "0", "0"},
        {"118", "Boutique en ligne Atelier Linum", "forfait", "Atelier Linum", "interne", 40, "1", "0", "1"},
        {"144", "Temps interne 7 Tisserans", "interne", "7 Tisserans", "7_tisserans", 0, "1", "1", "0"},
        {"147", "Temps interne Mira Solne", "interne", "Mira Solne", "mira_solne", 0, "1", "1", "0"},
        {"90", "Ancien site Groupe Hélio", "regie", "Groupe Hélio", "interne", 100, "0", "0", "0"},
        {"91", "Campagne hiver Maison Verdier", "forfait", "Maison Verdier", "7_tisserans", 100, "0", "0", "0"},
    };
    QJsonArray out;
    for (const P &p : rows) {
        QJsonObject o{{QStringLiteral("id"), s(p.id)},
                      {QStringLiteral("title"), s(p.title)},
                      {QStringLiteral("progress"), p.progress},
                      {QStringLiteral("actif"), s(p.actif)},
                      {QStringLiteral("last_updated_at"), w.day(-7) + QStringLiteral(" 18:12:40")},
                      {QStringLiteral("is_internal"), s(p.internal)},
                      {QStringLiteral("is_rate_card_project"), s(p.rateCard)}};
        // Optional fields go through put, and rows 112 and 116 leave some of them as nullptr.
        put(o, "type", p.type);
        put(o, "company_name", p.company);
        put(o, "legal_entity", p.entity);
        out.append(o);
    }
    return out;
}

// Rate-card rows 11 to 21. Each project id names a rate-card project above, and sprint blocks cite
// only rows of their own project. advancement is a decimal string from 0 to 1.
QJsonArray rateCards()
{
    struct R {
        Text id, project, label, category;
        double quantity;
        Text unit, advancement;
    };
    static const R rows[] = {
        {"11", "101", "Atelier de positionnement", "Stratégie", 2, "jour", "1"},
        {"12", "101", "Logotype et charte", "Création", 6, "jour", "0.25"},
        {"13", "103", "Écriture du scénario", "Création", 3, "jour", "1"},
        {"14", "103", "Tournage", "Production", 2, "jour", "0"},
        {"15", "103", "Montage et étalonnage", "Production", 24, "heure", "0"},
        {"16", "106", "Mise en page catalogue", "Création", 40, "page", "0.7"},
        {"17", "106", "Retouches photo", "Production", 120, "visuel", "0.5"},
        {"18", "109", "Développement du module", "Développement", 12, "jour", "0.5"},
        {"19", "109", "Recette", "Développement", 2, "jour", "0"},
        {"20", "118", "Intégration catalogue produits", "Développement", 8, "jour", "0.4"},
        {"21", "118", "Forfait hébergement", "Exploitation", 1, "forfait", "1"},
    };
    QJsonArray out;
    for (const R &r : rows)
        out.append(QJsonObject{{QStringLiteral("id"), s(r.id)},
                               {QStringLiteral("project_id"), s(r.project)},
                               {QStringLiteral("rate_card_row_label"), s(r.label)},
                               {QStringLiteral("category"), s(r.category)},
                               {QStringLiteral("quantity"), r.quantity},
                               {QStringLiteral("unit_type"), s(r.unit)},
                               {QStringLiteral("advancement"), s(r.advancement)}});
    return out;
}

// Six clients. A crm post-it must name one of these ids (2 and 5 are used), and the last row has
// only an id and a company.
QJsonArray clients()
{
    static const Text rows[][6] = {
        {"1", "C-0107", "Maison Verdier", "Directrice marketing", "Verdier", "Anne"},
        {"2", "C-0112", "Boulangerie Pétrin", "Gérante", "Roussel", "Claire"},
        {"3", "C-0125", "Coopérative Alpine", "Responsable communication", "Bonnet", "Luc"},
        {"4", "C-0131", "Groupe Hélio", nullptr, "Marchand", "Paul"},
        {"5", "C-0140", "Fondation Ondine", "Déléguée générale", "Faure", "Nadia"},
        {"6", nullptr, "Gîtes du Vercors", nullptr, nullptr, nullptr},
    };
    QJsonArray out;
    for (const auto &r : rows) {
        QJsonObject o{{QStringLiteral("id"), s(r[0])}};
        put(o, "company_id", r[1]);
        put(o, "company", r[2]);
        put(o, "designation", r[3]);
        put(o, "lastname", r[4]);
        put(o, "firstname", r[5]);
        out.append(o);
    }
    return out;
}

// Sprint blocks and proposal post-its cite these ids 1 to 5. client_id points into clients(), and
// proposal 5 has none.
QJsonArray proposals()
{
    static const Text rows[][3] = {
        {"1", "1", "Devis lancement de marque"},         {"2", "3", "Devis spot printemps"},
        {"3", "1", "Devis catalogue automne"},           {"4", "5", "Proposition identité visuelle"},
        {"5", nullptr, "Réponse appel d'offres Région"},
    };
    QJsonArray out;
    for (const auto &r : rows) {
        QJsonObject o{{QStringLiteral("id"), s(r[0])}, {QStringLiteral("title"), s(r[2])}};
        put(o, "client_id", r[1]);
        out.append(o);
    }
    return out;
}

} // namespace

QHash<QString, QJsonArray> demoData(const QDate &today)
{
    // The same Monday step as the tests: Sunday 2026-03-08 has dayOfWeek 7, so the Monday is six
    // days earlier, 2026-03-02.
    const Week w{today.addDays(1 - today.dayOfWeek())};
    QHash<QString, QJsonArray> data = demoSchedule(w.monday);
    const QHash<QString, QJsonArray> reference{
        {QStringLiteral("User"), people()},       {QStringLiteral("EquipmentRoom"), equipment()},
        {QStringLiteral("Project"), projects(w)}, {QStringLiteral("ProjectRateCard"), rateCards()},
        {QStringLiteral("Clients"), clients()},   {QStringLiteral("Proposal"), proposals()},
    };
    // QHash::insert with a whole hash replaces values on shared keys. The dated and reference
    // collection names do not overlap, so nothing is replaced.
    data.insert(reference);
    return data;
}

} // namespace Fake
