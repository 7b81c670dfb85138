/*
 * Reads an update feed strictly into one version and one release page, or else a reason for
 * refusing it. parse picks the JSON reader or the XML reader by the document's first non-blank
 * byte. Both readers end in accepted, which requires a dotted numeric version and an acceptable
 * page. parseVersion and compareVersions give the version rules used both here and by the update
 * command.
 */
#include "updatefeed.h"

#include "baseurl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace {

const QString sparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

UpdateFeedParse refused(const QString &problem)
{
    return {std::nullopt, problem};
}

// The refusal text shows at most the first 40 characters of the version, so a huge value does not
// flood the problem text.
UpdateFeedParse accepted(const QString &version, const QString &page)
{
    if (!UpdateFeed::parseVersion(version))
        return refused(QStringLiteral("version \"%1\" is not dotted numeric").arg(version.left(40)));
    const QUrl url(page.trimmed(), QUrl::StrictMode);
    if (!UpdateFeed::isAcceptedPage(url))
        return refused(QStringLiteral("release page is not an https address"));
    return {UpdateFeedEntry{version, url}, {}};
}

UpdateFeedParse parseJson(const QByteArray &document)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError)
        return refused(QStringLiteral("JSON: ") + error.errorString());
    if (!doc.isObject())
        return refused(QStringLiteral("JSON: not an object"));
    const QJsonObject object = doc.object();
    const QJsonValue version = object.value(QLatin1String("version"));
    const QJsonValue url = object.value(QLatin1String("url"));
    // Only these two string members are read; other members are ignored, and a number such as 1.2
    // is refused.
    if (!version.isString() || !url.isString())
        return refused(QStringLiteral("JSON: \"version\" and \"url\" must be texts"));
    return accepted(version.toString(), url.toString());
}

struct AppcastItem {
    QString version;
    QString link;
};

UpdateFeedParse parseAppcast(const QByteArray &document)
{
    QXmlStreamReader xml(document);
    xml.setNamespaceProcessing(true);
    QList<AppcastItem> items;
    bool sawRss = false;
    bool inChannel = false;
    // Element depth: rss is 1, channel 2, item 3 and an item's children 4. Only items directly
    // under a channel are collected.
    int depth = 0;
    std::optional<AppcastItem> item;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return refused(QStringLiteral("appcast: document type declarations are not accepted"));
        if (token == QXmlStreamReader::EntityReference)
            return refused(QStringLiteral("appcast: entity references are not accepted"));
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            // After the decrement, an item's end tag leaves depth at 2, which is when the finished
            // item is kept.
            if (item && depth == 2 && xml.name() == QLatin1String("item")) {
                items.append(*item);
                item.reset();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const bool plain = xml.namespaceUri().isEmpty();
        if (depth == 1) {
            if (!plain || xml.name() != QLatin1String("rss"))
                return refused(QStringLiteral("appcast: the root element must be <rss>"));
            sawRss = true;
        } else if (depth == 2) {
            inChannel = plain && xml.name() == QLatin1String("channel");
        } else if (depth == 3 && inChannel && plain && xml.name() == QLatin1String("item")) {
            item.emplace();
        } else if (item && depth == 4) {
            const bool sparkle = xml.namespaceUri() == sparkleNamespace;
            if ((sparkle || plain) && xml.name() == QLatin1String("version")) {
                // readElementText consumes the end tag too, so no EndElement arrives for this
                // element and depth is lowered here instead.
                item->version = xml.readElementText().trimmed();
                --depth;
            } else if (plain && xml.name() == QLatin1String("link")) {
                item->link = xml.readElementText().trimmed();
                --depth;
            } else if (plain && xml.name() == QLatin1String("enclosure") && item->version.isEmpty()) {
                item->version = xml.attributes().value(sparkleNamespace, QLatin1String("version")).toString().trimmed();
            }
        }
    }
    if (xml.hasError())
        return refused(QStringLiteral("appcast: ") + xml.errorString());
    if (!sawRss)
        return refused(QStringLiteral("appcast: no <rss> element"));
    const AppcastItem *newest = nullptr;
    for (const AppcastItem &candidate : items) {
        // A single item without a dotted numeric version refuses the whole feed, not just that
        // item.
        if (!UpdateFeed::parseVersion(candidate.version))
            return refused(QStringLiteral("appcast: an item has no dotted numeric version"));
        // Only a strictly newer version replaces newest, so among equal versions the first item
        // wins. Both sides are already validated, so the comparison always has a value.
        if (!newest || *UpdateFeed::compareVersions(candidate.version, newest->version) > 0)
            newest = &candidate;
    }
    if (!newest)
        return refused(QStringLiteral("appcast: no item"));
    return accepted(newest->version, newest->link);
}

} // namespace

UpdateFeedParse UpdateFeed::parse(const QByteArray &document)
{
    QByteArray text = document;
    // Drops a leading UTF-8 byte order mark before the first byte is looked at.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // Only the first non-blank byte chooses the reader: "{" for JSON, "<" for XML. A document like
    // "[1]", or plain text, is refused.
    const QByteArray start = text.trimmed().left(1);
    if (start == "{")
        return parseJson(text);
    if (start == "<")
        return parseAppcast(text);
    return refused(QStringLiteral("neither JSON nor an appcast"));
}

std::optional<QList<quint32>> UpdateFeed::parseVersion(QStringView text)
{
    // The whole text is capped at 64 characters. Each part has 1 to 9 ASCII digits, so it fits
    // quint32 (at most 999999999). "1..2", "v1" and "1.2a" are all refused.
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    QList<quint32> parts;
    for (const QStringView part : text.split(u'.')) {
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        parts.append(part.toUInt());
    }
    return parts;
}

std::optional<int> UpdateFeed::compareVersions(QStringView a, QStringView b)
{
    const auto left = parseVersion(a);
    const auto right = parseVersion(b);
    if (!left || !right)
        return std::nullopt;
    const qsizetype count = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 l = i < left->size() ? left->at(i) : 0;
        const quint32 r = i < right->size() ? right->at(i) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool UpdateFeed::isAcceptedPage(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}
