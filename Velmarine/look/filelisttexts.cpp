#include "filelisttexts.h"

#include <QFileSystemModel>
#include <QLocale>

FileListTexts::FileListTexts(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

QVariant FileListTexts::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    const QLocale locale;
    switch (index.column()) {
    case Column::size:
        // A folder has no size in the list.
        if (!files->isDir(file))
            return locale.formattedDataSize(files->size(file));
        break;
    case Column::type:
        if (const std::optional<QString> name = typeName(files->fileInfo(file)))
            return *name;
        break;
    case Column::dateModified: {
        const QDateTime modified = files->lastModified(file);
        if (modified.isValid())
            return locale.toString(modified, QLocale::ShortFormat);
        break;
    }
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

std::optional<QString> FileListTexts::typeName(const QFileInfo &info) const
{
    // In the order Qt's file icon provider names them; its names have no French catalogue.
    if (info.isRoot())
        return QStringLiteral("Lecteur");
    if (info.isFile()) {
        // By its name alone, as the database matches it: no file is read for it.
        if (m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name() ==
            QLatin1String("application/x-desktop"))
            return QStringLiteral("entrée de bureau");
        // The database's own name, in the application's language where it has one.
        return std::nullopt;
    }
    if (info.isDir())
        return QStringLiteral("Dossier");
    if (info.isSymLink())
        return QStringLiteral("Raccourci");
    return QStringLiteral("Inconnu");
}
