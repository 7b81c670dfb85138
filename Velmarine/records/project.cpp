#include "project.h"

#include <algorithm>

namespace records {

void sortProjectsByTitle(QList<Project> &projects)
{
    // Normalise each title once, not inside the comparator.
    QList<std::pair<std::u32string, qsizetype>> keys;
    keys.reserve(projects.size());
    for (qsizetype i = 0; i < projects.size(); ++i) {
        const auto ucs4 = text::nfc(projects[i].title).toStdU32String();
        keys.append({ucs4, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Project> sorted;
    sorted.reserve(projects.size());
    for (const auto &k : keys)
        sorted.append(std::move(projects[k.second]));
    projects = std::move(sorted);
}

bool isDefaultProject(const QString &id)
{
    // Asked in every block paint: the texts are made once.
    static const QString tisserans = QString::number(defaultProjectTisserans);
    static const QString other = QString::number(defaultProjectOther);
    return id == tisserans || id == other;
}

} // namespace records
