/*
 * Turns file statuses into the browser's entries, tests files against a search filter, and words
 * the headings, sort names and dates that go with them. An entry is filled by fromStatus, which
 * ends in derive, where extension, category, kind and sort key are computed once. Loader threads
 * may run that path, so the collator is per thread and the description cache is locked; the icon
 * cache has no lock. A filter's kind decides which of its other fields title, matches and
 * operator== read.
 */
#include "Core/Storage/BrowserRecords.h"

#include "Core/Base/FileName.h"
#include "Core/Storage/ScanStats.h"
#include "Core/Storage/StorageBrowser.h"
#include "Platform/Desktop/MimeTypes.h"
#include "Platform/Kernel/FolderReader.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>

namespace {
// One collator per thread: the loaders make sort keys on the pool's threads.
QCollator& collator() {
    thread_local QCollator c = [] {
        // The C locale collates by code point, which would put "File 10" before "File 2" and
        // "Zoo" before "apple": the file manager's order is natural whatever the locale.
        QLocale locale;
        if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator k(locale);
        k.setNumericMode(true);
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

// Looks up a made-up name such as "x.pdf", since only the extension matters. An unknown type is
// cached as nullopt, so the registry is asked once per extension either way. The lock is held
// during the lookup because loader threads share the cache.
std::optional<QString> registryDescription(const QString& ext) {
    static QMutex lock;
    static QHash<QString, std::optional<QString>> cache;
    QMutexLocker l(&lock);
    auto it = cache.constFind(ext);
    if (it != cache.constEnd()) return *it;
    const auto t = Platform::MimeTypes::forFileName(QStringLiteral("x.") + ext);
    std::optional<QString> d;
    if (!t.isDefault()) d = t.comment;
    cache.insert(ext, d);
    return d;
}

// Keeps a bucket usable as an index into the label lists: -1 becomes 0, and kBuckets becomes
// kBuckets - 1.
int clampedBucket(int i) {
    return std::clamp(i, 0, ScanStats::kBuckets - 1);
}

// Reading a file does not always update its access time, depending on how the file system is
// mounted, so a later change also counts as use. Modified at 300 and accessed at 100 gives 300.
qint64 laterOf(const FileFacts& f) {
    return std::max(f.modified, f.accessed);
}
} // namespace

QString BrowserEntry::extensionOf(const QString& name) {
    // By the bytes: an extension that is not UTF-8 is its own, not "?".
    const QByteArray bytes = FileName::toBytes(name);
    return FileName::fromBytes(
        FileCategories::extensionOf(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

// An absent or empty description, or one that is just "data", falls back to the extension: "xyz"
// reads "XYZ file".
QString BrowserEntry::kindTextFrom(const QString& ext, const std::optional<QString>& description) {
    if (ext.isEmpty()) return QStringLiteral("File");
    if (description && !description->isEmpty() && *description != QLatin1String("data")) return *description;
    // The extension is a piece of the name: "trail.txt " must not read as a text file.
    return FileName::display(ext.toUpper()) + QStringLiteral(" file");
}

QString BrowserEntry::iconName(const QString& ext, bool isDirectory) {
    if (isDirectory) return QStringLiteral("icon:folder");
    static QHash<QString, QString> cache; // main thread: the rows ask for it
    auto it = cache.constFind(ext);
    if (it != cache.constEnd()) return *it;
    // Files without an extension share the empty cache key and take the icon of plain binary data.
    const auto t = ext.isEmpty() ? Platform::MimeTypes::forName(QStringLiteral("application/octet-stream"))
                                 : Platform::MimeTypes::forFileName(QStringLiteral("x.") + ext);
    return *cache.insert(ext, QStringLiteral("icon:") + t.iconName + QLatin1Char('|') + t.genericIconName);
}

QString BrowserEntry::kindText(const QString& name, bool isDirectory) {
    if (isDirectory) return QStringLiteral("Folder");
    const QString ext = extensionOf(name);
    return kindTextFrom(ext, ext.isEmpty() ? std::nullopt : registryDescription(ext));
}

// Needs name and isDirectory to be set, and must run again if either changes. The extension comes
// first because category and kind are worked out from it. A folder named "photos.old" gets no
// extension, so the dot in its name has no effect on its category.
void BrowserEntry::derive() {
    ext = isDirectory ? QString() : extensionOf(name);
    category = FileCategories::of(ext);
    kind = isDirectory ? QStringLiteral("Folder")
                       : kindTextFrom(ext, ext.isEmpty() ? std::nullopt : registryDescription(ext));
    // Keys made on different threads can be compared only while their collators were built under
    // the same default locale.
    nameKey = collator().sortKey(name);
}

std::optional<BrowserEntry> BrowserEntry::stat(const QString& path) {
    const QByteArray bytes = FileName::toBytes(path);
    Platform::EntryStatus st;
    if (!Platform::statusOf(bytes.toStdString(), false, st)) return std::nullopt;
    // The name is what follows the last slash: "/a/b.txt" gives "b.txt". Without a slash
    // lastIndexOf is -1, and the whole path is the name.
    BrowserEntry e = fromStatus(bytes, bytes.mid(bytes.lastIndexOf('/') + 1), st);
    // Keeps the caller's own string in place of the one converted to bytes and back, so that
    // comparing paths with the caller's still works.
    e.path = path;
    return e;
}

BrowserEntry BrowserEntry::fromStatus(const QByteArray& path, const QByteArray& name,
                                      const Platform::EntryStatus& st) {
    BrowserEntry e;
    e.path = FileName::fromBytes(path);
    e.name = FileName::fromBytes(name);
    e.isDirectory = st.kind == Platform::EntryStatus::folder;
    e.size = e.isDirectory ? 0 : st.blocks * 512;
    e.modified = st.mtime;
    e.accessed = st.atime;
    // Not every file system records a creation time; the modification time stands in when it is
    // missing.
    e.created = st.btime > 0 ? st.btime : st.mtime;
    // Last, because it reads the name and isDirectory set above.
    e.derive();
    return e;
}

StorageFilterSpec StorageFilterSpec::ofExt(const QString& text) {
    StorageFilterSpec s;
    s.kind = ext;
    s.text = text;
    return s;
}
StorageFilterSpec StorageFilterSpec::ofCategory(FileCategory c) {
    StorageFilterSpec s;
    s.kind = category;
    s.fileCategory = c;
    return s;
}
StorageFilterSpec StorageFilterSpec::ofAge(int b) {
    StorageFilterSpec s;
    s.kind = age;
    s.bucket = b;
    return s;
}
StorageFilterSpec StorageFilterSpec::ofAccessed(int b) {
    StorageFilterSpec s;
    s.kind = accessed;
    s.bucket = b;
    return s;
}
StorageFilterSpec StorageFilterSpec::ofSize(int b) {
    StorageFilterSpec s;
    s.kind = size;
    s.bucket = b;
    return s;
}
// Any moment on 15 March gives the range from the start of 1 March to the start of 1 April, local
// time. addMonths carries December into the next year, and startOfDay copes with a day whose
// midnight is skipped by a clock change.
StorageFilterSpec StorageFilterSpec::ofMonth(qint64 instant) {
    StorageFilterSpec s;
    s.kind = month;
    const QDate d = QDateTime::fromSecsSinceEpoch(instant).date();
    const QDate first(d.year(), d.month(), 1);
    s.monthStart = first.startOfDay().toSecsSinceEpoch();
    s.monthEnd = first.addMonths(1).startOfDay().toSecsSinceEpoch();
    return s;
}
StorageFilterSpec StorageFilterSpec::ofForgotten() {
    // Relies on forgotten being the initial value of kind; another default there would change this
    // filter.
    return {};
}

// Compares only the field that the kind uses, so leftovers in the others do not make two filters
// differ.
bool StorageFilterSpec::operator==(const StorageFilterSpec& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
    case ext:
        return text == o.text;
    case category:
        return fileCategory == o.fileCategory;
    case age:
    case accessed:
    case size:
        return bucket == o.bucket;
    case month:
        // The end needs no test, since ofMonth derives it from the same first day.
        return monthStart == o.monthStart;
    case forgotten:
        return true;
    }
    return true;
}

QString StorageFilterSpec::title() const {
    switch (kind) {
    case ext:
        // Empty text and "(none)" both stand for files without an extension, here and in matches.
        if (!text.isEmpty() && text != QLatin1String("(none)"))
            return QStringLiteral("All .") + text + QStringLiteral(" files");
        return QStringLiteral("Files with no extension");
    case category:
        return QStringLiteral("All ") + FileCategories::rawValue(fileCategory);
    case age:
        return QStringLiteral("Changed: ") + ScanStats::ageLabels().at(clampedBucket(bucket));
    case accessed:
        return QStringLiteral("Last opened: ") + ScanStats::ageLabels().at(clampedBucket(bucket));
    case size:
        return QStringLiteral("Size: ") + ScanStats::sizeLabels().at(clampedBucket(bucket));
    case month:
        return QStringLiteral("Created in ") +
               QLocale().toString(QDateTime::fromSecsSinceEpoch(monthStart), QStringLiteral("MMMM yyyy"));
    case forgotten:
        return QStringLiteral("Not opened in over a year");
    }
    return {};
}

// Expects facts with a lower-case extension without its dot, and dates in the same seconds since
// 1970 as now.
bool StorageFilterSpec::matches(const FileFacts& f, qint64 now) const {
    switch (kind) {
    case ext: {
        // Only the filter's text is lowered: "PDF" finds a file whose extension is "pdf".
        const QString t = text.toLower();
        if (!t.isEmpty() && t != QLatin1String("(none)")) return f.ext == t;
        return f.ext.isEmpty();
    }
    case category:
        return FileCategories::of(f.ext) == fileCategory;
    case age:
        return ScanStats::ageIndex(double(now - f.modified)) == bucket;
    case accessed:
        return ScanStats::ageIndex(double(now - laterOf(f))) == bucket;
    case size:
        return ScanStats::sizeIndex(f.size) == bucket;
    case month:
        // The end is excluded, so a file created at the first instant of April belongs to April
        // alone.
        return f.created >= monthStart && f.created < monthEnd;
    case forgotten:
        // At least 10,000,000 allocated bytes and strictly more than 365 days since the last use.
        // A file opened 400 days ago but changed 10 days ago does not match, because laterOf takes
        // the change.
        return f.size >= 10000000 && now - laterOf(f) > 31536000;
    }
    return false;
}

BrowserLocation BrowserLocation::ofFolder(const QString& path, const QString& highlight) {
    BrowserLocation l;
    l.root = QUrl::fromLocalFile(path);
    l.kind = folder;
    l.highlight = highlight;
    return l;
}

BrowserLocation BrowserLocation::ofSearch(const QUrl& root, const StorageFilterSpec& spec) {
    BrowserLocation l;
    l.root = root;
    l.kind = search;
    l.spec = spec;
    return l;
}

QString BrowserLocation::heading() const {
    switch (kind) {
    case results:
        return title;
    case search:
        return spec.title();
    case folder:
        break;
    }
    const QString path = root.toLocalFile();
    const QString last = path.section(QLatin1Char('/'), -1);
    // "/home/Music" gives "Music". Nothing follows the last slash of "/", so the whole path is
    // shown instead.
    return last.isEmpty() ? path : last;
}

QString BrowserLocation::subtitle() const {
    switch (kind) {
    case results:
        return QString::number(paths.size()) + QStringLiteral(" files");
    case search:
        return QStringLiteral("across ") + StorageBrowser::abbrev(root.toLocalFile());
    case folder:
        break;
    }
    return StorageBrowser::abbrev(root.toLocalFile());
}

QString BrowserSorts::rawValue(BrowserSort s) {
    switch (s) {
    case BrowserSort::name:
        return QStringLiteral("Name");
    case BrowserSort::kind:
        return QStringLiteral("Kind");
    case BrowserSort::size:
        return QStringLiteral("Size");
    case BrowserSort::modified:
        return QStringLiteral("Modified");
    case BrowserSort::accessed:
        return QStringLiteral("Last opened");
    }
    return {};
}

// Reads back what rawValue writes by trying each sort in turn. A new sort must be added to this
// list too, or its text gives nullopt.
std::optional<BrowserSort> BrowserSorts::fromRawValue(const QString& text) {
    for (BrowserSort s : {BrowserSort::name, BrowserSort::kind, BrowserSort::size, BrowserSort::modified,
                          BrowserSort::accessed})
        if (rawValue(s) == text) return s;
    return std::nullopt;
}

// Size and modified start descending, with the largest and the newest first. Accessed starts
// ascending, which puts the files unopened for longest on top.
bool BrowserSorts::defaultAscending(BrowserSort s) {
    return s == BrowserSort::name || s == BrowserSort::kind || s == BrowserSort::accessed;
}

QString BDate::day(qint64 date) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(date), QStringLiteral("d MMM yyyy"));
}

// Divisions round down, so 119 s reads "1 min ago" and 7199 s "1 h ago"; from exactly 7 days on
// the date itself is shown. A date in the future gives a negative difference and reads "just now".
QString BDate::shortText(qint64 date, qint64 now) {
    if (date == BrowserTime::kDistantPast) return QStringLiteral("—");
    const qint64 s = now - date;
    if (s < 60) return QStringLiteral("just now");
    if (s < 3600) return QString::number(s / 60) + QStringLiteral(" min ago");
    if (s < 86400) return QString::number(s / 3600) + QStringLiteral(" h ago");
    if (s < 604800) return QString::number(s / 86400) + QStringLiteral(" d ago");
    return day(date);
}
