#pragma once
// Text identity used wherever record texts are compared: Unicode canonical
// equivalence (NFC forms compared), case-sensitive. Texts are stored as received.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace text {

// True when the text is certainly in NFC already (every code unit below U+0300,
// where no character decomposes or combines), so no normalisation is needed.
bool isTriviallyNfc(QStringView s);

// The NFC form of s (s itself when already trivially NFC).
QString nfc(const QString &s);

bool equal(const QString &a, const QString &b);
size_t hash(const QString &s, size_t seed = 0);

bool contains(const QStringList &list, const QString &s);

} // namespace text
