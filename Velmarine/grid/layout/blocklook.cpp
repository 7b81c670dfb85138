/*
 * Turns records into block colours and text lines, and prepares a painter for a rounded block.
 * People, projects and equipment are found by linear scans over the lists passed in, and the first
 * match wins. Colours stored as hexadecimal text go through colorFromHex. beginRoundedPaint leaves
 * the painter translated and clipped, since it saves no state of its own.
 */
#include "blocklook.h"

#include "hexcolor.h"
#include "namedcolors.h"
#include "sprintkind.h"

#include <QPainter>
#include <QPainterPath>

namespace BlockLook {

QColor personColor(const QList<records::User> &users, const QString &pseudo)
{
    return personColor(users, pseudo, NamedColors::gray());
}

QColor personColor(const QList<records::User> &users, const QString &pseudo, const QColor &fallback)
{
    for (const records::User &u : users) {
        // Only the first user with the pseudo counts. An empty api_id there returns the fallback
        // at once; the scan does not go on to later duplicates.
        if (u.pseudo != pseudo)
            continue;
        return u.api_id.isEmpty() ? fallback : colorFromHex(u.api_id);
    }
    return fallback;
}

QList<QColor> peopleColors(const QList<records::User> &users, const records::Sprint &sprint)
{
    QList<QColor> colors;
    // Each person adds one colour, gray when unknown, so the list is as long as the people list.
    for (const QString &pseudo : SprintKind::people(sprint))
        colors.append(personColor(users, pseudo));
    return colors;
}

QColor checkColor(const QList<records::Project> &projects, const records::Sprint &sprint, const QColor &current)
{
    const records::Project *project = nullptr;
    // A sprint with no project_id, or one that matches no project, falls through to the proposal
    // colour below.
    if (sprint.project_id) {
        for (const records::Project &p : projects) {
            if (p.id == *sprint.project_id) {
                project = &p;
                break;
            }
        }
    }
    if (project) {
        if (project->is_internal == QLatin1String("0"))
            return NamedColors::blue();
        // A default project, or an is_internal that is neither "0" nor "1", keeps `current`.
        if (project->is_internal == QLatin1String("1") && !records::isDefaultProject(project->id))
            return NamedColors::orange();
        return current;
    }
    // Without a project, proposal_id "0" gives pink and any other value gives green.
    return sprint.proposal_id == QLatin1String("0") ? NamedColors::pink() : NamedColors::green();
}

QString absenceStateText(records::AbsenceStatus status)
{
    switch (status) {
    case records::AbsenceStatus::waiting:
        return QStringLiteral("en attente");
    case records::AbsenceStatus::accepted:
        return QStringLiteral("accepté");
    case records::AbsenceStatus::refused:
        return QStringLiteral("refusé");
    }
    // This is reached only for a value outside the three enumerators.
    return {};
}

std::optional<QString> secondLine(const records::Sprint &sprint, const std::optional<QString> &projectLabel)
{
    if (!sprint.isAbsence)
        return projectLabel;
    // An absence with two or more `_users` gets no second line.
    if (sprint._users && sprint._users->size() >= 2)
        return std::nullopt;
    // For example, project_id "X" with an accepted status gives "X (accepté)".
    return sprint.project_id.value_or(QString()) + QStringLiteral(" (") + absenceStateText(*sprint.isAbsence) +
           QStringLiteral(")");
}

QString hoursText(const QString &startHour, const QString &endHour)
{
    // The values are neither checked nor trimmed: "08:00" and "10:30" give "08:00 - 10:30".
    return startHour + QStringLiteral(" - ") + endHour;
}

namespace {

// The pointer points into the caller's list and stays valid only while that list is alive and
// unchanged.
const records::Equipment *equipmentWithId(const QList<records::Equipment> &equipments, const QString &id)
{
    for (const records::Equipment &e : equipments) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

} // namespace

QColor equipmentColor(const QList<records::Equipment> &equipments, const QString &equipmentId)
{
    const records::Equipment *equipment = equipmentWithId(equipments, equipmentId);
    if (!equipment || equipment->description.isEmpty())
        return NamedColors::gray();
    return colorFromHex(equipment->description);
}

QString equipmentLabel(const QList<records::Equipment> &equipments, const QString &equipmentId)
{
    const records::Equipment *equipment = equipmentWithId(equipments, equipmentId);
    // For example, the label "van 2" gives "VAN 2".
    return equipment ? equipment->label.toUpper() : QString();
}

QString assigneePseudo(const QList<records::User> &users, const std::optional<QString> &userId)
{
    if (!userId)
        return {};
    for (const records::User &u : users) {
        if (u.id == *userId)
            return u.pseudo;
    }
    return {};
}

void beginRoundedPaint(QPainter &p, QPointF origin, QSizeF size, qreal radius)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The clip rectangle is built after the translate, so its corner (0, 0) lands on `origin`.
    p.translate(origin);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    p.setClipPath(clip);
}

} // namespace BlockLook
