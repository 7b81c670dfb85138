/*
 * Declares the user and equipment records, their reply envelopes and two enumerations, then
 * registers each with the json templates. EnumTraits pairs each enumerator with its wire text.
 * RecordTraits pairs each member with its JSON key, and a reply decodes from Result through data
 * to the list. User and Equipment are passed to JSON_RECORD_COMPARISON, and their envelopes are
 * not.
 */
#pragma once
// People of the agency, bookable equipment, the firms and the editor's modes.

#include "json.h"

// Enumerations convert with json::enumFromText<E>, json::enumText and json::enumValues<E>.

namespace records {

// Two of these enumerators are written differently on the wire; the EnumTraits table below gives
// the texts the back end uses.
enum class EntityType { interne, tisserans, miraSolene };
enum class SprintViewType { creation, edition, reservation };

struct User {
    QString id;
    QString pseudo;
    QString entity;
    QString api_id; // colour, six hexadecimal digits
};

struct Equipment {
    QString id;
    QString label;
    QString description;
};

struct UserData {
    // The list type is spelled records::User because, inside this struct, the member named User
    // would otherwise change what the unqualified name means.
    QList<records::User> User;
};
struct UserResult {
    UserData data;
    // Starts false, so a result built by default reads as unsuccessful.
    bool success = false;
};

struct EquipmentData {
    QList<records::Equipment> EquipmentRoom;
};
struct EquipmentResult {
    EquipmentData data;
    bool success = false;
};

} // namespace records

template <>
struct json::EnumTraits<records::EntityType> {
    // The texts are matched exactly. Renaming an enumerator leaves its wire text unchanged, but
    // editing a text changes what is read and written.
    static constexpr std::array<std::pair<records::EntityType, const char *>, 3> values{{
        {records::EntityType::interne, "interne"},
        {records::EntityType::tisserans, "7_tisserans"},
        {records::EntityType::miraSolene, "mira_solne"},
    }};
};
template <>
struct json::EnumTraits<records::SprintViewType> {
    static constexpr std::array<std::pair<records::SprintViewType, const char *>, 3> values{{
        {records::SprintViewType::creation, "creation"},
        {records::SprintViewType::edition, "edition"},
        {records::SprintViewType::reservation, "reservation"},
    }};
};

template <>
struct json::RecordTraits<records::User> {
    using R = records::User;
    // Keys are given explicitly, so a member can be renamed in C++ while the JSON key stays the
    // same.
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("pseudo", &R::pseudo),
                                                   field("entity", &R::entity), field("api_id", &R::api_id));
};
template <>
struct json::RecordTraits<records::Equipment> {
    using R = records::Equipment;
    static constexpr auto fields =
        std::make_tuple(field("id", &R::id), field("label", &R::label), field("description", &R::description));
};
template <>
struct json::RecordTraits<records::UserData> {
    static constexpr auto fields = std::make_tuple(field("User", &records::UserData::User));
};
template <>
struct json::RecordTraits<records::UserResult> {
    using R = records::UserResult;
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};
template <>
struct json::RecordTraits<records::EquipmentData> {
    static constexpr auto fields = std::make_tuple(field("EquipmentRoom", &records::EquipmentData::EquipmentRoom));
};
template <>
struct json::RecordTraits<records::EquipmentResult> {
    using R = records::EquipmentResult;
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};

namespace records {
JSON_RECORD_COMPARISON(User)
JSON_RECORD_COMPARISON(Equipment)
} // namespace records
