#pragma once
// Small text and value helpers shared by the views: number display, person colours, firm
// labels, HTML to plain text and the search for a video-meeting link.

#include "people.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <optional>

// A decimal integer written as text ("-12", "512"): digits only, nothing around them.
std::optional<qint64> decimalInteger(const QString &text);

// "3" for 3.0, "0.5" for 0.5 (one decimal, printf rounding).
QString numberText(double value);

// Six upper-case hexadecimal digits, red first, no "#"; each channel clamped to 0-255.
QString hexString(const QColor &color);

// A person's colour from its text: "#" removed anywhere, exactly six characters, read
// as hexadecimal from the start; opaque black for anything unreadable.
QColor colorFromHex(const QString &text);

// A firm's label: "Interne", "7°tisserans", "Mirasolene".
QString entityLabel(records::EntityType type);
// A firm's segment in the firm pickers of the preferences and of the editor's team: none for
// the internal firm.
std::optional<QString> entityPickerLabel(records::EntityType type);

// The plain characters of an HTML fragment, trimmed. Never loads a resource.
QString htmlToPlainText(const QString &html);

// Every link in free text, in order of appearance (scheme URLs and "www." forms).
QList<QUrl> detectLinks(const QString &text);

// The first link whose address contains "teams", "meet", "zoom", "visio" or "webex".
std::optional<QUrl> firstMeetingLink(const QString &text);
