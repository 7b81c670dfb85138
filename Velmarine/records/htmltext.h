#pragma once
// HTML fragments from outside as plain text.

#include <QString>

// The plain characters of an HTML fragment, trimmed. Never loads a resource.
QString htmlToPlainText(const QString &html);
