#pragma once
// Replacing a file the application keeps with a complete, checked write. The bytes go to a
// QSaveFile; only once every byte was taken, the buffer flushed to the disk and the device
// reports no error is the file committed in place of the previous one. Qt's own commit can
// report success after its buffered write failed (a full disk, a file-size limit), leaving a
// cut or empty file: the checks here come first, and on any failure the write is cancelled
// and the previous file stays as it was.

#include <QByteArray>
#include <QString>
#include <optional>

namespace CheckedWrite {

// Writes `data` as the whole content of `path` (the folder must exist). Nothing on success;
// otherwise why the file could not be written, in French, the previous file left intact.
std::optional<QString> replaceFile(const QString &path, const QByteArray &data);

} // namespace CheckedWrite
