/*
 * Formats preference labels from half-hour slot numbers, where slot n starts n/2 hours after
 * midnight, along with the multi-user and browser button texts.
 */
#include "preferencetexts.h"

#include <QStringList>

namespace PreferenceTexts {

namespace {
QString minutes(int slot)
{
    return slot % 2 != 0 ? QStringLiteral("30") : QStringLiteral("00");
}
// Floor division: a negative slot stays before midnight instead of rounding towards it.
int hourOf(int slot)
{
    // For example, slot -1 gives -((1+1)/2) = -1.
    return slot >= 0 ? slot / 2 : -((1 - slot) / 2);
}
} // namespace

QString slotLabel(int slot)
{
    // The hour is padded to two digits: slot 17 gives "08h30".
    return QStringLiteral("%1h%2").arg(hourOf(slot), 2, 10, QLatin1Char('0')).arg(minutes(slot));
}

QString slotRangeLabel(int slot)
{
    const auto start = [](int t) { return QString::number(hourOf(t)) + QLatin1Char('h') + minutes(t); };
    // This label is unpadded and ends at the next slot: slot 17 gives "8h30 - 9h00".
    return start(slot) + QStringLiteral(" - ") + start(slot + 1);
}

QString startLabel(int calStart)
{
    return QStringLiteral("Début: ") + slotLabel(calStart);
}

QString endLabel(int calEnd)
{
    // calEnd is the last slot shown, so the label names the time it ends: 35 gives "Fin: 18h00".
    return QStringLiteral("Fin: ") + slotLabel(calEnd + 1);
}

QString multiUserLabel(bool on)
{
    return QStringLiteral("Mutliuser: ") + (on ? QStringLiteral("Fusionner") : QStringLiteral("Séparer"));
}

QString browserName(const QString &path)
{
    // Keeps the last path piece up to its first dot: "/opt/Viewer.app" gives "Viewer".
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    const QStringList parts = pieces.last().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

QString browserButtonTitle(const std::optional<QString> &selectedBrowser)
{
    if (!selectedBrowser)
        return QStringLiteral("Choisir un navigateur");
    return QStringLiteral("Navigateur : ") + browserName(*selectedBrowser);
}

} // namespace PreferenceTexts
