// What the import reads in an invitation beyond its dates: the video-meeting link of a
// description and the IANA zone of a Windows zone name.

#include "icsparser.h"

#include "diagnostics.h"
#include "windowszones.h"

#include <QRegularExpression>

std::optional<QString> ICSParser::visioURL(const QString &text, const QString &meetingServiceDomain)
{
    static const QRegularExpression link(QStringLiteral("https?://[a-zA-Z0-9./?&=_%-]*"));
    if (!link.isValid())
        qFatal("Velmarine/ICSparser: the link pattern does not compile");

    QStringList plain{QStringLiteral("https://teams"), QStringLiteral("https://meet"), QStringLiteral("https://zoom")};
    QList<QRegularExpression> wildcards;
    // An empty domain names no service (it would make every https link a meeting link).
    const QString domain = meetingServiceDomain.trimmed().toLower();
    if (!domain.isEmpty()) {
        plain.append(QStringLiteral("https://") + domain);
        // "*" stands for one or more characters other than "/", anchored at the start.
        for (const QString &prefix :
             {QStringLiteral("https://*.") + domain, QStringLiteral("https://*.") + domain + u'/'}) {
            QString pattern = QRegularExpression::escape(prefix);
            pattern.replace(QLatin1String("\\*"), QLatin1String("[^/]+"));
            QRegularExpression expression(u'^' + pattern);
            if (expression.isValid())
                wildcards.append(expression);
        }
    }

    std::optional<QString> found;
    for (auto it = link.globalMatch(text); it.hasNext() && !found;) {
        const QString candidate = it.next().captured(0);
        const QString lower = candidate.toLower();
        const bool isMeeting =
            std::any_of(plain.cbegin(), plain.cend(), [&](const QString &p) { return lower.startsWith(p); }) ||
            std::any_of(wildcards.cbegin(), wildcards.cend(),
                        [&](const QRegularExpression &w) { return w.match(lower).hasMatch(); });
        if (isMeeting)
            found = candidate;
    }
    // The link holds only letters, digits and . / ? & = _ % -: nothing to escape.
    Diagnostics::print(QStringLiteral("URL visio: ") + found.value_or(QStringLiteral("nil")));
    return found;
}

const QHash<QString, QString> &ICSParser::TZConvert::windowsZoneTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> built;
        built.reserve(qsizetype(windowsZones.size()));
        for (const WindowsZone &zone : windowsZones)
            built.insert(zone.windowsName.toString(), zone.ianaId.toString());
        return built;
    }();
    return table;
}

QString ICSParser::TZConvert::ianaIdentifier(const QString &name)
{
    return windowsZoneTable().value(name, name);
}
