#pragma once
// The MIME database's folders, kept to those the type lookups can read without harm. The
// libraries that read a folder's mime.cache trust every offset in it (a cache cut short by an
// interrupted update crashes them), walk its aliases and parents without remembering where they
// have been (a type that is its own ancestor recurses without end) and open its files with a
// blocking open (a FIFO in its place holds the thread for good). Each folder is looked at before
// the first lookup, whole and in time linear in its size, and one that fails is left out of the
// lookups' reach.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform::MimeCache {

// A cache larger than this is no database's.
inline constexpr qint64 kMaxCacheBytes = 64 << 20;
// The most types a lookup may walk from one type through its ancestors; a real database's
// deepest walk takes a few dozen.
inline constexpr quint32 kMaxWalk = 4096;

// Why the bytes are not a cache the lookups may read: empty when every list, tree and offset in
// them lies inside them, with the version the lookups know, no alias leads back to itself, no
// type is its own ancestor, no walk from a type is longer than kMaxWalk, and reading all of it
// takes no more than a cache of its size holds.
QString fault(const QByteArray& cache);

// Why the MIME folder (a data folder's "mime") may not be read: empty when it may.
QString folderFault(const QString& folder);

// The MIME folders of the data path in lookup order: $XDG_DATA_HOME's, then $XDG_DATA_DIRS'.
QStringList folders();

// Before the first type lookup: every folder is looked at, the lookups are kept to the ones
// that pass (a folder whose types loop with those of the folders before it is left out too),
// and each one left out is named on stderr. The folders left out are returned.
QStringList keepToSafeFolders();

// Whether a file of type `type` is also one of type `parent` ("text/x-csrc" is "text/plain"),
// walked over the types of the folders kept, each ancestor once and at most kMaxWalk of them.
// Safe on any thread.
bool isA(const QString& type, const QString& parent);

} // namespace Platform::MimeCache
