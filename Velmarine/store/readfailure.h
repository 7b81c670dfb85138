#pragma once
// Why a read of the back end failed, as the window tells the user: one French sentence per
// kind of failure (a refused login, an incomplete service account, a back end that does not
// answer or cannot be reached, a reply too large or unreadable, an error status). Nothing
// for a cancelled read, which a newer one replaced.

#include <QString>
#include <exception>
#include <optional>

namespace ReadFailure {

std::optional<QString> reason(const std::exception_ptr &failure);

} // namespace ReadFailure
