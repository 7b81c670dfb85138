#pragma once
// What a block shows, worked out without the toolkit: the people colours of a sprint's
// striped fill, the project-kind colour of check mode, a sprint's texts (the second line
// under the title and the hours), and a booking's equipment colour and texts.

#include "records.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <optional>

class QPainter;

namespace BlockLook {

inline constexpr double stripeWidth = 50;
inline constexpr double hoverOpacity = 0.8;

// The colour of the first person with that pseudo: gray without one or with an empty
// `api_id`; otherwise read from the `api_id` (opaque black when malformed).
QColor personColor(const QList<records::User> &users, const QString &pseudo);
// The same with another colour where the person has none (no such person, or an empty `api_id`).
QColor personColor(const QList<records::User> &users, const QString &pseudo, const QColor &fallback);
// One colour per person of the sprint, `_users` in ascending order (empty `_users`: none).
QList<QColor> peopleColors(const QList<records::User> &users, const records::Sprint &sprint);

// Check mode: the kind of the sprint's project. `current` is kept where the kind says
// nothing (a placeholder project, or `is_internal` neither "0" nor "1").
QColor checkColor(const QList<records::Project> &projects, const records::Sprint &sprint, const QColor &current);

// "en attente", "accepté", "refusé".
QString absenceStateText(records::AbsenceStatus status);
// Under the title: the project label for a sprint, "<type> (<state>)" for one person's
// absence, nothing for an absence shared by several people.
std::optional<QString> secondLine(const records::Sprint &sprint, const std::optional<QString> &projectLabel);
// "<start> - <end>", each as stored (empty when absent).
QString hoursText(const QString &startHour, const QString &endHour);

// A booking's fill: the colour in the `description` of the equipment with that id (six
// hexadecimal digits, "#" ignored; opaque black when malformed); gray without such an
// equipment or with an empty description.
QColor equipmentColor(const QList<records::Equipment> &equipments, const QString &equipmentId);
// The first line of a booking: the equipment's label in capitals; empty without one.
QString equipmentLabel(const QList<records::Equipment> &equipments, const QString &equipmentId);
// The third line: the pseudo of the person with that id; empty without one.
QString assigneePseudo(const QList<records::User> &users, const std::optional<QString> &userId);

// Starts the painting of a block, a chip or the ghost: smooth shapes and text, the origin moved
// to `origin`, everything clipped to the rounded rectangle of `size` there.
void beginRoundedPaint(QPainter &p, QPointF origin, QSizeF size, qreal radius);

} // namespace BlockLook
