#include "htmltext.h"

#include <QTextDocument>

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
