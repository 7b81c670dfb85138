#include "checkedwrite.h"

#include <QSaveFile>

namespace {

// The device's reason, or a plain one when the device gives none (a short write that set no
// error).
QString reasonOf(const QSaveFile &file)
{
    if (file.error() != QFileDevice::NoError) {
        const QString text = file.errorString();
        if (!text.isEmpty() && text != QLatin1String("Unknown error"))
            return text;
    }
    return QStringLiteral("écriture incomplète");
}

} // namespace

std::optional<QString> CheckedWrite::replaceFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("impossible d'ouvrir %1 : %2").arg(path, file.errorString());
    const auto failed = [&file, &path] {
        const QString text = QStringLiteral("impossible d'écrire %1 : %2").arg(path, reasonOf(file));
        file.cancelWriting(); // the temporary file goes, the previous file stays
        return text;
    };
    // A write that takes part of the bytes returns what it took without an error; the next
    // attempt on what is left gives the device's reason.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0)
            return failed();
        written += n;
    }
    // Buffered bytes reach the disk here. A failed flush keeps what it could not write in its
    // buffer; a second one, on that rest alone, names the reason.
    if (!file.flush()) {
        file.flush();
        return failed();
    }
    if (file.error() != QFileDevice::NoError)
        return failed();
    if (!file.commit())
        return QStringLiteral("impossible d'enregistrer %1 : %2").arg(path, reasonOf(file));
    return std::nullopt;
}
