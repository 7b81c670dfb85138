#pragma once
// The one percent-encoding the client uses for the "query" parameter: ASCII letters,
// digits and "-._~/?" stay as they are, every other byte becomes "%" and two upper-case
// hexadecimal digits. The fake accepts a raw value only when it is exactly that encoding
// of its own decoding, so any other spelling of the same text is caught.

#include <QByteArray>
#include <optional>

namespace Fake {

QByteArray encodeQueryValue(QByteArrayView bytes);

// The decoded bytes, or nothing when `raw` is not in the canonical encoding above.
// "+" is not decoded to a blank: it is simply not allowed raw.
std::optional<QByteArray> decodeQueryValueStrictly(QByteArrayView raw);

} // namespace Fake
