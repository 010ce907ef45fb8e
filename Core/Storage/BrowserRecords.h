#pragma once
// The in-app browser's records: one listed item, the facts a search filter tests, the filter of
// a search, the place the browser shows, the sort key, and the short dates of the file rows.
#include "Core/Storage/FileCategory.h"

#include <QCollatorSortKey>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace Platform {
struct EntryStatus;
}

namespace BrowserTime {
// The value a record holds for a date the file system did not give (1 January 0001).
constexpr qint64 kDistantPast = -62135596800;
} // namespace BrowserTime

struct BrowserEntry {
    QString path;
    QString name;
    bool isDirectory = false;
    qint64 size = 0;                             // allocated bytes; 0 for a folder
    qint64 modified = BrowserTime::kDistantPast; // seconds since 1970
    qint64 accessed = BrowserTime::kDistantPast;
    qint64 created = BrowserTime::kDistantPast;
    QString kind;

    // Made by the loader so that sorting and filtering never re-derive them.
    QString ext; // lower-case, empty when none
    FileCategory category = FileCategory::other;
    std::optional<QCollatorSortKey> nameKey;

    bool operator==(const BrowserEntry& o) const {
        return path == o.path && name == o.name && isDirectory == o.isDirectory && size == o.size &&
               modified == o.modified && accessed == o.accessed && created == o.created && kind == o.kind;
    }

    // The entry of one path from its status, not following a link; absent when it cannot be read.
    static std::optional<BrowserEntry> stat(const QString& path);
    // The entry of a path's bytes and its status (listing and search).
    static BrowserEntry fromStatus(const QByteArray& path, const QByteArray& name,
                                   const Platform::EntryStatus& st);
    static QString kindText(const QString& name, bool isDirectory);
    // The rule behind kindText with the type registry's description handed in.
    static QString kindTextFrom(const QString& ext, const std::optional<QString>& description);
    // Lower-case path extension of a name: after the last dot, empty when none.
    static QString extensionOf(const QString& name);
    // The icon theme's name for the type, shared by every file of one extension.
    static QString iconName(const QString& ext, bool isDirectory);
    // Fills ext, category, kind and the name's sort key (worker or main thread).
    void derive();
};

struct FileFacts {
    QString name;
    QString ext;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 accessed = 0;
    qint64 created = 0;
};

class StorageFilterSpec {
    Q_GADGET
    Q_PROPERTY(QString title READ title)
public:
    enum Kind { ext, category, age, accessed, size, month, forgotten };
    Q_ENUM(Kind)
    Kind kind = forgotten;
    QString text;                                    // ext
    FileCategory fileCategory = FileCategory::other; // category
    int bucket = 0;                                  // age, accessed, size
    qint64 monthStart = 0;                           // month: first instant of the local month
    qint64 monthEnd = 0;                             // and of the next one

    static StorageFilterSpec ofExt(const QString& text);
    static StorageFilterSpec ofCategory(FileCategory c);
    static StorageFilterSpec ofAge(int bucket);
    static StorageFilterSpec ofAccessed(int bucket);
    static StorageFilterSpec ofSize(int bucket);
    // Any instant of the month, seconds since 1970, read in the local time zone.
    static StorageFilterSpec ofMonth(qint64 instant);
    static StorageFilterSpec ofForgotten();

    QString title() const;
    bool matches(const FileFacts& facts, qint64 now) const;
    bool operator==(const StorageFilterSpec& o) const;
};

class BrowserLocation {
    Q_GADGET
    Q_PROPERTY(QUrl root MEMBER root)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QStringList paths MEMBER paths)
    Q_PROPERTY(QString highlight MEMBER highlight)
    Q_PROPERTY(StorageFilterSpec spec MEMBER spec)
public:
    enum Kind { results, search, folder };
    Q_ENUM(Kind)
    QUrl root;
    Kind kind = folder;
    QString title;          // of a result list
    QStringList paths;      // of a result list
    QString highlight;      // empty: nothing highlighted
    StorageFilterSpec spec; // of a search

    static BrowserLocation ofFolder(const QString& path, const QString& highlight = {});
    static BrowserLocation ofSearch(const QUrl& root, const StorageFilterSpec& spec);

    // The heading: a result list's title, the filter's title, or the folder's name.
    QString heading() const;
    QString subtitle() const;
    bool operator==(const BrowserLocation& o) const {
        return root == o.root && kind == o.kind && paths == o.paths && highlight == o.highlight &&
               (kind != results || title == o.title) && (kind != search || spec == o.spec);
    }
};

enum class BrowserSort { name, kind, size, modified, accessed };

namespace BrowserSorts {
QString rawValue(BrowserSort s);
// Exact and case-sensitive.
std::optional<BrowserSort> fromRawValue(const QString& text);
bool defaultAscending(BrowserSort s);
} // namespace BrowserSorts

namespace BDate {
// "just now", "5 min ago", "3 h ago", "2 d ago", else the day as "4 Mar 2023"; "—" for none.
QString shortText(qint64 date, qint64 now);
QString day(qint64 date);
} // namespace BDate

Q_DECLARE_METATYPE(BrowserLocation)
Q_DECLARE_METATYPE(StorageFilterSpec)
