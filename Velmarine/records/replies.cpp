/*
 * Renders a write reply's message: plain text as it stands, an object through DebugText::map, and
 * no message as "Réponse invalide".
 */
#include "replies.h"

#include "debugtext.h"

namespace records {

QString ReplyMessage::text() const
{
    if (const QString *plain = std::get_if<QString>(&value))
        return *plain;
    return DebugText::map(std::get<MessageMap>(value));
}

QString refusalText(const std::optional<ReplyMessage> &message)
{
    return message ? message->text() : QStringLiteral("Réponse invalide");
}

} // namespace records
