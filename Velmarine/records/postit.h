/*
 * Declares post-it, client and proposal records, plus the data and result envelopes that each
 * search reply decodes into, and binds every member to its JSON key through RecordTraits. Members
 * that may be missing from a reply are std::optional. Each result holds its list under "data",
 * next to a "success" flag. Only the three records, not their envelopes, are passed to
 * JSON_RECORD_COMPARISON.
 */
#pragma once
// Post-its, clients and commercial proposals, with their query envelopes.

#include "json.h"

namespace records {

struct PostIt {
    QString id;
    QString type; // "projet", "crm", "proposal", "perso"
    std::optional<QString> id_item;
    std::optional<QString> invoice_system_id;
    std::optional<QString> opportunity_id;
    QString libelle;
    QString date;                       // "yyyy-MM-dd"
    // Kept as text, so a test must compare against "1" and not a bool or number.
    QString status;                     // "0" or "1"
    // Holds User::pseudo values, not User::id values; split on blanks to get each one.
    std::optional<QString> assigned_to; // pseudos separated by blanks
};

// Only id is required; every other member may be absent, so code that shows a client has to handle
// each being empty.
struct Client {
    QString id;
    std::optional<QString> company_id;
    std::optional<QString> company;
    std::optional<QString> designation;
    std::optional<QString> lastname;
    std::optional<QString> firstname;
};

struct Proposal {
    QString id;
    std::optional<QString> client_id;
    std::optional<QString> title;
};

struct PostItData {
    // The key is "Postit" with a lower-case i, which differs from the type name PostIt; the field
    // tuple below must keep that spelling.
    QList<records::PostIt> Postit;
};
// Same data-and-success shape as ClientsResult and ProposalResult, named differently; only the
// list key under "data" differs.
struct PostItSearchResponse {
    PostItData data;
    bool success = false;
};
struct ClientsData {
    QList<records::Client> Clients;
};
struct ClientsResult {
    ClientsData data;
    bool success = false;
};
struct ProposalData {
    // As in the other envelopes, the type is qualified because the member reuses the name
    // Proposal.
    QList<records::Proposal> Proposal;
};
struct ProposalResult {
    ProposalData data;
    bool success = false;
};

} // namespace records

template <>
struct json::RecordTraits<records::PostIt> {
    using R = records::PostIt;
    static constexpr auto fields =
        std::make_tuple(field("id", &R::id), field("type", &R::type), field("id_item", &R::id_item),
                        field("invoice_system_id", &R::invoice_system_id), field("opportunity_id", &R::opportunity_id),
                        field("libelle", &R::libelle), field("date", &R::date), field("status", &R::status),
                        field("assigned_to", &R::assigned_to));
};
template <>
struct json::RecordTraits<records::Client> {
    using R = records::Client;
    static constexpr auto fields = std::make_tuple(field("id", &R::id), field("company_id", &R::company_id),
                                                   field("company", &R::company), field("designation", &R::designation),
                                                   field("lastname", &R::lastname), field("firstname", &R::firstname));
};
template <>
struct json::RecordTraits<records::Proposal> {
    using R = records::Proposal;
    static constexpr auto fields =
        std::make_tuple(field("id", &R::id), field("client_id", &R::client_id), field("title", &R::title));
};
template <>
struct json::RecordTraits<records::PostItData> {
    static constexpr auto fields = std::make_tuple(field("Postit", &records::PostItData::Postit));
};
template <>
struct json::RecordTraits<records::PostItSearchResponse> {
    using R = records::PostItSearchResponse;
    // "success" sits beside "data", not inside it, so it is a field of the envelope and not of
    // PostItData.
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};
template <>
struct json::RecordTraits<records::ClientsData> {
    static constexpr auto fields = std::make_tuple(field("Clients", &records::ClientsData::Clients));
};
template <>
struct json::RecordTraits<records::ClientsResult> {
    using R = records::ClientsResult;
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};
template <>
struct json::RecordTraits<records::ProposalData> {
    static constexpr auto fields = std::make_tuple(field("Proposal", &records::ProposalData::Proposal));
};
template <>
struct json::RecordTraits<records::ProposalResult> {
    using R = records::ProposalResult;
    static constexpr auto fields = std::make_tuple(field("data", &R::data), field("success", &R::success));
};

namespace records {
JSON_RECORD_COMPARISON(PostIt)
JSON_RECORD_COMPARISON(Client)
JSON_RECORD_COMPARISON(Proposal)
} // namespace records
