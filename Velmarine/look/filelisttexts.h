#pragma once
// A file dialog's list with its sizes and dates written in the application's language (the
// default locale, French from the start): Qt's file model writes them in the system's, so
// that a machine set to English shows "1,001 bytes" and "1 Dec 2026" among French texts. The
// types that Qt and the system's type database name in English only (a folder, a desktop
// entry) are named in French too. Install it with QFileDialog::setProxyModel on Qt's own
// dialog.

#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <optional>

class QFileInfo;

class FileListTexts : public QIdentityProxyModel {
    Q_OBJECT
public:
    // The file model's columns, as QFileSystemModel has them.
    enum Column { name = 0, size = 1, type = 2, dateModified = 3 };

    explicit FileListTexts(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The type column's text where Qt's would be English; nothing where it is French already.
    std::optional<QString> typeName(const QFileInfo &info) const;

    QMimeDatabase m_types;
};
