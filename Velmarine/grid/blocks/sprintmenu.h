#pragma once
// The context menu of a sprint block as data: which items it offers for a sprint, their
// texts, symbols and roles, and the titles its two calendar items hand to the calendar
// bridge. The grid turns the items into menu actions.

#include "records.h"

#include <QList>
#include <QString>
#include <optional>

namespace SprintMenu {

enum class Action { addToSystemCalendar, addReminder, split, requestDelete };

struct Item {
    Action action;
    QString text;
    QString symbol;
    bool destructive = false;
};

// All four items for a sprint; none for an absence day; only the two calendar items for a
// public holiday, which is read-only.
QList<Item> items(const records::Sprint &sprint);

// The sprint's title, then " - " and the quote's title when there is one (even empty),
// else " - " and the project's title when there is one.
QString eventTitle(const records::Sprint &sprint, const std::optional<QString> &proposalTitle,
                   const std::optional<QString> &projectTitle);
// "<start hour> | " followed by the event title.
QString reminderTitle(const records::Sprint &sprint, const std::optional<QString> &proposalTitle,
                      const std::optional<QString> &projectTitle);

} // namespace SprintMenu
