#pragma once
// The update feed: the latest version and its release page, read strictly from a small JSON
// document ({"version":"1.2.0","url":"https://…"}) or an RSS appcast, and the dotted numeric
// versions that are compared.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <optional>

struct UpdateFeedEntry {
    QString version;  // dotted numeric
    QUrl releasePage; // https, or http on a loopback host
};

struct UpdateFeedParse {
    std::optional<UpdateFeedEntry> entry;
    QString problem; // why the document was refused, empty when read
};

class UpdateFeed {
public:
    // A JSON object, or an RSS document whose items carry <sparkle:version> (or <version>,
    // or the enclosure's sparkle:version attribute) and a <link>; the newest item wins.
    // A document type declaration or an entity reference refuses the document.
    static UpdateFeedParse parse(const QByteArray &document);

    // "1", "1.2", "1.2.3", ...: digits only between the dots.
    static std::optional<QList<quint32>> parseVersion(QStringView text);
    // Negative, zero or positive as a is older than, equal to or newer than b ("1.2" equals
    // "1.2.0"); nothing when either is not a dotted numeric version.
    static std::optional<int> compareVersions(QStringView a, QStringView b);
    // A page the update command may open: https, or http on a loopback host, with a host
    // and no user-info.
    static bool isAcceptedPage(const QUrl &url);
};
