#pragma once
// Projects and the rows of a project's rate card, with their query envelopes
// (which carry no "success").

#include "json.h"

namespace records {

struct Project {
    QString id;
    QString title;
    std::optional<QString> type;
    std::optional<QString> company_name;
    std::optional<QString> legal_entity;
    std::optional<double> progress;
    std::optional<QString> actif;
    std::optional<QString> last_updated_at;
    std::optional<QString> is_internal;
    QString is_rate_card_project;
};

// Never compared: a row is found by its id.
struct ProjectRateCard {
    QString id;
    QString rateCardRowLabel;
    QString category;
    double quantity = 0;
    QString unitType;
    QString advancement;
};

struct ProjectData {
    QList<records::Project> Project;
};
struct ProjectResult {
    ProjectData data;
};
struct ProjectRateCardData {
    QList<records::ProjectRateCard> ProjectRateCard;
};
struct ProjectRateCardResult {
    ProjectRateCardData data;
};

// Stable in-place sort by title in code-point order of the NFC forms.
void sortProjectsByTitle(QList<Project> &projects);

// The projects a new sprint gets when none is chosen, by the user's firm: the internal time
// of 7 Tisserans, and that of the other firms. Sprint labels show "🥷" for them.
inline constexpr qint64 defaultProjectTisserans = 144;
inline constexpr qint64 defaultProjectOther = 147;
// Whether the id text names one of the two.
bool isDefaultProject(const QString &id);

} // namespace records

template <>
struct json::RecordTraits<records::Project> {
    using R = records::Project;
    static constexpr auto fields = std::make_tuple(
        field("id", &R::id), field("title", &R::title), field("type", &R::type),
        field("company_name", &R::company_name), field("legal_entity", &R::legal_entity),
        field("progress", &R::progress), field("actif", &R::actif), field("last_updated_at", &R::last_updated_at),
        field("is_internal", &R::is_internal), field("is_rate_card_project", &R::is_rate_card_project));
};
template <>
struct json::RecordTraits<records::ProjectRateCard> {
    using R = records::ProjectRateCard;
    static constexpr auto fields = std::make_tuple(
        field("id", &R::id), field("rate_card_row_label", &R::rateCardRowLabel), field("category", &R::category),
        field("quantity", &R::quantity), field("unit_type", &R::unitType), field("advancement", &R::advancement));
};
template <>
struct json::RecordTraits<records::ProjectData> {
    static constexpr auto fields = std::make_tuple(field("Project", &records::ProjectData::Project));
};
template <>
struct json::RecordTraits<records::ProjectResult> {
    static constexpr auto fields = std::make_tuple(field("data", &records::ProjectResult::data));
};
template <>
struct json::RecordTraits<records::ProjectRateCardData> {
    static constexpr auto fields =
        std::make_tuple(field("ProjectRateCard", &records::ProjectRateCardData::ProjectRateCard));
};
template <>
struct json::RecordTraits<records::ProjectRateCardResult> {
    static constexpr auto fields = std::make_tuple(field("data", &records::ProjectRateCardResult::data));
};

namespace records {
JSON_RECORD_COMPARISON(Project)
} // namespace records
