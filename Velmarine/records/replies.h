#pragma once
// Replies of the login and of the write operations (decoded directly, no "data").
// "message" is a text in some and an object of texts in others.

#include "json.h"

namespace records {

using MessageMap = QMap<QString, QString>;

struct AuthResponse {
    bool success = false;
    std::optional<QString> token;
    std::optional<qint64> expires_in;
    std::optional<QString> message;
};

struct UserUpdate {
    bool success = false;
    std::optional<qint64> id;
    std::optional<MessageMap> message;
};

struct PostItCreation {
    bool success = false;
    std::optional<qint64> id;
    std::optional<QString> message;
};

struct ReservationCreation {
    bool success = false;
    std::optional<qint64> id;
    std::optional<QString> message;
};

struct SprintCreation {
    bool success = false;
    std::optional<qint64> id;
    std::optional<MessageMap> message;
};

struct DeleteResponse {
    bool success = false;
    QList<QMap<QString, qint64>> id;
    std::optional<MessageMap> message;
};

} // namespace records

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
RECORDS_WRITE_REPLY(UserUpdate)
RECORDS_WRITE_REPLY(PostItCreation)
RECORDS_WRITE_REPLY(ReservationCreation)
RECORDS_WRITE_REPLY(SprintCreation)
RECORDS_WRITE_REPLY(DeleteResponse)
#undef RECORDS_WRITE_REPLY
