#include "helpers.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdio>

std::optional<qint64> decimalInteger(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^-?[0-9]+$)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // The C library's printf rounding (Qt's own formatter rounds differently).
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, value - std::trunc(value) == 0 ? "%.0f" : "%.1f", value);
    return QString::fromLatin1(buffer);
}

QString hexString(const QColor &color)
{
    if (!color.isValid())
        return QStringLiteral("000000");
    const QColor rgb = color.spec() == QColor::Rgb || color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    const auto channel = [](float component) { return std::clamp(int(double(component) * 255.0), 0, 255); };
    return QString::asprintf("%02X%02X%02X", channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF()));
}

QColor colorFromHex(const QString &text)
{
    QString t = text;
    t.remove(u'#');
    if (t.size() != 6)
        return QColor(0, 0, 0);
    // Read like strtoul: leading blanks skipped, optional 0x, stop at the first non-digit.
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X'))
        i += 2;
    quint32 v = 0;
    bool any = false;
    const auto hexDigit = [](char16_t c) {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    for (; i < t.size(); ++i) {
        const int d = hexDigit(t[i].unicode());
        if (d < 0)
            break;
        v = v * 16 + quint32(d);
        any = true;
    }
    if (!any)
        return QColor(0, 0, 0);
    return QColor::fromRgbF(float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f);
}

QString entityLabel(records::EntityType type)
{
    switch (type) {
    case records::EntityType::interne:
        return QStringLiteral("Interne");
    case records::EntityType::tisserans:
        return QStringLiteral("7°tisserans");
    case records::EntityType::miraSolene:
        return QStringLiteral("Mirasolene");
    }
    return {};
}

std::optional<QString> entityPickerLabel(records::EntityType type)
{
    if (type == records::EntityType::interne)
        return std::nullopt;
    return entityLabel(type);
}

namespace {

// A document that refuses every external resource, so outside HTML never makes the
// application read local files or the network.
class InertDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

QString htmlToPlainText(const QString &html)
{
    InertDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().trimmed();
}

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
