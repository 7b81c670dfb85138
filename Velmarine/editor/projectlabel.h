#pragma once
// The short text that names a sprint's quote or project under its title: in the editor's
// title section, on the week grid's sprint blocks and on the ghost block of a sprint being
// drawn. It never sends a request and never decodes JSON itself: it reads the store's
// published projects and its decoded local copies, so it may run in every paint.

#include "records.h"

#include <optional>

class DadudedAPI;

// The quote's cached title when not empty; else, for a set `project_id`, the project's title
// from the store's `projects`, then the key-value copy, then the preferences copy ("🥷" for
// the two default projects), or "Projet #<id>" when none knows it; else "Devis #<id>" for a set
// `proposal_id`; nothing when the sprint names neither. A quote whose title is not cached yet
// starts its fetch (once), which a later call sees.
std::optional<QString> projectLabel(const records::Sprint &sprint, DadudedAPI &api);
