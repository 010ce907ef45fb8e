#pragma once
// The MIME database's folders, kept to those the type lookups can read without harm. The
// libraries that read a folder's mime.cache trust every offset in it (a cache cut short by an
// interrupted update crashes them) and open its files with a blocking open (a FIFO in its place
// holds the thread for good). Each folder is looked at before the first lookup, and one that
// fails is left out of the lookups' reach.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform::MimeCache {

// A cache larger than this is no database's.
inline constexpr qint64 kMaxCacheBytes = 64 << 20;

// Why the bytes are not a cache the lookups may read: empty when every list and offset in them
// lies inside them, with the version the lookups know.
QString fault(const QByteArray& cache);

// Why the MIME folder (a data folder's "mime") may not be read: empty when it may.
QString folderFault(const QString& folder);

// The MIME folders of the data path in lookup order: $XDG_DATA_HOME's, then $XDG_DATA_DIRS'.
QStringList folders();

// Before the first type lookup: every folder is looked at, the lookups are kept to the ones
// that pass, and each one left out is named on stderr. The folders left out are returned.
QStringList keepToSafeFolders();

} // namespace Platform::MimeCache
