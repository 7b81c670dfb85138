/*
 * Encodes and strictly decodes the "query" parameter value. encodeQueryValue copies bytes of the
 * raw set and escapes each other byte as three characters, which is why it reserves three times
 * the input size. decodeQueryValueStrictly undoes the escapes one by one, then re-encodes its
 * result and requires the input back, so the encoder alone defines which spellings the decoder
 * accepts.
 */
#include "percentcoding.h"

namespace Fake {

namespace {

bool staysRaw(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == '?';
}

int upperHexValue(char c)
{
    // Lower-case hex digits give -1, so "%7b" fails where "%7B" passes.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray encodeQueryValue(QByteArrayView bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        if (staysRaw(c)) {
            out += c;
        } else {
            // Cast first so that a byte above 0x7F shifts as a value from 128 to 255 rather than
            // as a negative char.
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

std::optional<QByteArray> decodeQueryValueStrictly(QByteArrayView raw)
{
    QByteArray decoded;
    decoded.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (staysRaw(c)) {
            decoded += c;
            continue;
        }
        // A byte outside the raw set must open a full escape: a blank, "+" or "&" fails here, and
        // so does "%2" at the end, where i + 2 equals the size (i = 0, size 2).
        if (c != '%' || i + 2 >= raw.size())
            return std::nullopt;
        const int high = upperHexValue(raw[i + 1]);
        const int low = upperHexValue(raw[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += static_cast<char>((high << 4) | low);
        i += 2;
    }
    // "%41" decodes like "A" but is not how the client writes it.
    if (encodeQueryValue(decoded) != raw)
        return std::nullopt;
    return decoded;
}

} // namespace Fake
