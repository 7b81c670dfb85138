#include "meetinglinks.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Each link as written in the text (scheme added to "www." forms), in order.
QStringList linkTexts(const QString &text)
{
    static const QRegularExpression link(
        QStringLiteral(R"((?:\b[a-zA-Z][a-zA-Z0-9+.\-]*://|\bwww\.)[^\s<>"'`{}|\\^\[\]]+)"));
    QStringList out;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        QString s = it.next().captured(0);
        // Trailing punctuation belongs to the sentence, not to the link.
        while (!s.isEmpty() && QStringLiteral(".,;:!?)").contains(s.back()))
            s.chop(1);
        if (s.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            s.prepend(QLatin1String("http://"));
        const QUrl url(s, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty())
            out.append(s);
    }
    return out;
}

} // namespace

QList<QUrl> detectLinks(const QString &text)
{
    QList<QUrl> out;
    for (const QString &s : linkTexts(text))
        out.append(QUrl(s));
    return out;
}

std::optional<QUrl> firstMeetingLink(const QString &text)
{
    static const char *const words[] = {"teams", "meet", "zoom", "visio", "webex"};
    // An address is a piece of the text: without one of the words anywhere in the text, or
    // without the marks every address has ("://" or "www."), there is none to look for.
    const bool anyWord = std::any_of(std::begin(words), std::end(words),
                                     [&text](const char *w) { return text.contains(QLatin1String(w)); });
    if (!anyWord || !(text.contains(QLatin1String("://")) || text.contains(QLatin1String("www."))))
        return std::nullopt;
    // Tested on the address as written: a URL object would lower-case the host.
    for (const QString &address : linkTexts(text)) {
        for (const char *w : words) {
            if (address.contains(QLatin1String(w)))
                return QUrl(address);
        }
    }
    return std::nullopt;
}
