/*
 * Absence records as the back end sends them, with JSON mappings for their enumerations and
 * fields. The EnumTraits tables give each enumerator its exact wire text. The RecordTraits tables
 * tie each JSON key to a member, for json.h to read and write.
 */
#pragma once
// Absences of people, their approval states and kinds. The kinds are the back end's
// identifiers, matched byte for byte (some lack letters of the French words).

#include "json.h"

// Enumerations convert with json::enumFromText<E>, json::enumText and json::enumValues<E>.

namespace records {

enum class AbsenceStatus { waiting, accepted, refused };

// Each enumerator is spelled exactly like its wire text, suffixes included, so the table below
// pairs every name with the same string.
enum class AbsenceType {
    home_office,
    ecole,
    maladie,
    recuperation,
    sans_solde,
    rtt,
    conges_payes,
    conges_speciaux_65cb4d794df34,
    cole_675734c3b9aa4,
    maladie_675734c3bbd6e,
    rcupration_675734c3bfa19,
    sans_solde_675734c3c2783,
    rtt_675734c3c4a76,
    congs_pays_675734c3c6d77,
    congs_spciaux_675734c3c95f2,
};

// Dates are kept as the texts received; nothing here checks their format.
struct Absence {
    QString id;
    QString pseudo;
    QString start_date;
    QString end_date;
    qint64 half_day = 0; // 0 whole day, 1 morning, 2 afternoon
    QString hr_detail;
    AbsenceType type = AbsenceType::home_office;
    AbsenceStatus status = AbsenceStatus::waiting;
};

struct AbsenceData {
    // The member is named Absence, like the record type, to match the back end's key "Absence"
    // below.
    QList<records::Absence> Absence;
};
struct AbsenceSearchResponse {
    AbsenceData data;
    bool success = false;
};

} // namespace records

template <>
struct json::EnumTraits<records::AbsenceStatus> {
    using E = records::AbsenceStatus;
    // The written array length must match the listed pairs: 3 here, 15 for the kinds below. Adding
    // an enumerator means adding its pair and raising the length.
    static constexpr std::array<std::pair<E, const char *>, 3> values{{
        {E::waiting, "waiting"},
        {E::accepted, "accepted"},
        {E::refused, "refused"},
    }};
};

template <>
struct json::EnumTraits<records::AbsenceType> {
    using E = records::AbsenceType;
    static constexpr std::array<std::pair<E, const char *>, 15> values{{
        {E::home_office, "home_office"},
        {E::ecole, "ecole"},
        {E::maladie, "maladie"},
        {E::recuperation, "recuperation"},
        {E::sans_solde, "sans_solde"},
        {E::rtt, "rtt"},
        {E::conges_payes, "conges_payes"},
        {E::conges_speciaux_65cb4d794df34, "conges_speciaux_65cb4d794df34"},
        {E::cole_675734c3b9aa4, "cole_675734c3b9aa4"},
        {E::maladie_675734c3bbd6e, "maladie_675734c3bbd6e"},
        {E::rcupration_675734c3bfa19, "rcupration_675734c3bfa19"},
        {E::sans_solde_675734c3c2783, "sans_solde_675734c3c2783"},
        {E::rtt_675734c3c4a76, "rtt_675734c3c4a76"},
        {E::congs_pays_675734c3c6d77, "congs_pays_675734c3c6d77"},
        {E::congs_spciaux_675734c3c95f2, "congs_spciaux_675734c3c95f2"},
    }};
};

template <>
struct json::RecordTraits<records::Absence> {
    using R = records::Absence;
    // Each field pairs a JSON key with a member pointer. The keys are separate strings, so
    // renaming a member does not change its key.
    static constexpr auto fields =
        std::make_tuple(field("id", &R::id), field("pseudo", &R::pseudo), field("start_date", &R::start_date),
                        field("end_date", &R::end_date), field("half_day", &R::half_day),
                        field("hr_detail", &R::hr_detail), field("type", &R::type), field("status", &R::status));
};
template <>
struct json::RecordTraits<records::AbsenceData> {
    static constexpr auto fields = std::make_tuple(field("Absence", &records::AbsenceData::Absence));
};
template <>
struct json::RecordTraits<records::AbsenceSearchResponse> {
    using R = records::AbsenceSearchResponse;
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};

namespace records {
JSON_RECORD_COMPARISON(Absence)
} // namespace records
