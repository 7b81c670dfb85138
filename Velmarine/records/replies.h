#pragma once
// Replies of the login and of the write operations (decoded directly, no "data").
// The login's "message" is a text; a write's is a text or an object of texts (ReplyMessage).

#include "json.h"

#include <variant>

namespace records {

using MessageMap = QMap<QString, QString>;

// The "message" of a write reply. Whatever the write, the back end puts an object of texts
// there when it takes it, and the reason as a plain text when it refuses it: both shapes are
// read, so that a refusal is reported in the back end's own words.
struct ReplyMessage {
    std::variant<QString, MessageMap> value;

    // As a line or a message shows it: a text as it stands, an object as ["key": "text"].
    QString text() const;
};

// A write reply's message as a refusal reports it: "Réponse invalide" when there is none.
QString refusalText(const std::optional<ReplyMessage> &message);

struct AuthResponse {
    bool success = false;
    std::optional<QString> token;
    std::optional<qint64> expires_in;
    std::optional<QString> message;
};

struct UserUpdate {
    bool success = false;
    std::optional<qint64> id;
    std::optional<ReplyMessage> message;
};

struct PostItCreation {
    bool success = false;
    std::optional<qint64> id;
    std::optional<ReplyMessage> message;
};

struct ReservationCreation {
    bool success = false;
    std::optional<qint64> id;
    std::optional<ReplyMessage> message;
};

struct SprintCreation {
    bool success = false;
    std::optional<qint64> id;
    std::optional<ReplyMessage> message;
};

struct DeleteResponse {
    bool success = false;
    QList<QMap<QString, qint64>> id;
    std::optional<ReplyMessage> message;
};

// What any write reply holds when the back end refuses the write; a refusal may leave out
// what the reply of an accepted write carries (a deletion's "id" list).
struct WriteRefusal {
    bool success = false;
    std::optional<ReplyMessage> message;
};

} // namespace records

// A text or an object of texts; any other value fails the decode.
template <>
struct json::Codec<records::ReplyMessage> {
    template <class V>
    static records::ReplyMessage decode(const V &v, const Path &p)
    {
        if (v.isString())
            return {v.toString()};
        if (v.isObject())
            return {Codec<records::MessageMap>::decode(v, p)};
        typeMismatch(p, "a text or an object", v.type());
    }
    static QJsonValue encode(const records::ReplyMessage &m)
    {
        if (const QString *text = std::get_if<QString>(&m.value))
            return *text;
        return Codec<records::MessageMap>::encode(std::get<records::MessageMap>(m.value));
    }
};

template <>
struct json::direct::Direct<records::ReplyMessage> {
    static bool read(Reader &r, records::ReplyMessage &out)
    {
        if (r.peek() == '"') {
            QString text;
            if (!r.readString(text))
                return false;
            out.value = std::move(text);
            return true;
        }
        records::MessageMap texts;
        if (!Direct<records::MessageMap>::read(r, texts))
            return false;
        out.value = std::move(texts);
        return true;
    }
};

#define RECORDS_WRITE_REPLY(R)                                                                                         \
    template <>                                                                                                        \
    struct json::RecordTraits<records::R> {                                                                            \
        static constexpr auto fields =                                                                                 \
            std::make_tuple(field("success", &records::R::success), field("id", &records::R::id),                      \
                            field("message", &records::R::message));                                                   \
    };

template <>
struct json::RecordTraits<records::AuthResponse> {
    using R = records::AuthResponse;
    static constexpr auto fields = std::make_tuple(field("success", &R::success), field("token", &R::token),
                                                   field("expires_in", &R::expires_in), field("message", &R::message));
};
template <>
struct json::RecordTraits<records::WriteRefusal> {
    using R = records::WriteRefusal;
    static constexpr auto fields = std::make_tuple(field("success", &R::success), field("message", &R::message));
};
RECORDS_WRITE_REPLY(UserUpdate)
RECORDS_WRITE_REPLY(PostItCreation)
RECORDS_WRITE_REPLY(ReservationCreation)
RECORDS_WRITE_REPLY(SprintCreation)
RECORDS_WRITE_REPLY(DeleteResponse)
#undef RECORDS_WRITE_REPLY
