// The browser's read side: the text and chip filters, the chip counts, the sort and the
// selection rules of the list.
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/ScanStats.h"
#include "Core/Storage/StorageBrowser.h"

#include <QDateTime>
#include <algorithm>

namespace {
int ageBucket(qint64 now, qint64 modified) {
    // A modification time in the future counts as age zero: with now 1000 and modified 1600 the
    // age is 0, not -600.
    return ScanStats::ageIndex(double(std::max<qint64>(0, now - modified)));
}

// Works on a copy and returns it, so the member passed in stays unchanged until its setter stores
// the result. QSet::remove returns false when the value was absent, which is the case where it has
// to be added.
template <class Set> QSet<typename Set::value_type> toggled(Set set, const typename Set::value_type& v) {
    if (!set.remove(v)) set.insert(v);
    return set;
}

// Localized standard order of two names: their collation keys, else the plain compare.
int compareNames(const BrowserEntry& a, const BrowserEntry& b) {
    // The keys are used only when both entries have one; otherwise the names are compared without
    // regard to case.
    if (a.nameKey && b.nameKey) return a.nameKey->compare(*b.nameKey);
    return QString::compare(a.name, b.name, Qt::CaseInsensitive);
}
} // namespace

// Every change to the entries, the filters or the sort has to end up here, or visibleIndexes keeps
// answering from the old list. References it returned earlier are invalid afterwards. The
// selection signal is sent too because allVisibleSelected depends on which rows are visible.
void StorageBrowser::dropVisible() {
    m_visibleCache.reset();
    emit visibleChanged();
    emit selectionChanged();
}

void StorageBrowser::setQuery(const QString& query) {
    // Kept as typed, so a text field bound to it doesn't lose a space while the user writes; the
    // readers trim it.
    m_query = query;
    emit filtersChanged();
    dropVisible();
}

void StorageBrowser::setSort(BrowserSort key, bool ascending) {
    m_sort = key;
    m_ascending = ascending;
    emit filtersChanged();
    dropVisible();
}

void StorageBrowser::sortBy(BrowserSort key) {
    // Choosing the current key again reverses its direction, while another key starts in its own
    // default direction.
    if (key == m_sort)
        setSort(key, !m_ascending);
    else
        setSort(key, BrowserSorts::defaultAscending(key));
}

void StorageBrowser::sortBy(const QString& title) {
    // A title that names no sort key is ignored.
    if (auto k = BrowserSorts::fromRawValue(title)) sortBy(*k);
}

void StorageBrowser::setTypeFilter(const QSet<FileCategory>& s) {
    m_typeFilter = s;
    emit filtersChanged();
    dropVisible();
}
void StorageBrowser::setExtFilter(const QSet<QString>& s) {
    m_extFilter = s;
    emit filtersChanged();
    dropVisible();
}
void StorageBrowser::setAgeFilter(const QSet<int>& s) {
    m_ageFilter = s;
    emit filtersChanged();
    dropVisible();
}
void StorageBrowser::setSizeFilter(const QSet<int>& s) {
    m_sizeFilter = s;
    emit filtersChanged();
    dropVisible();
}

// The keys are the ones chips() hands out: the raw value of a category, the bare extension without
// a dot, or the bucket index as text. The setters then signal the change and drop the cached list.
void StorageBrowser::toggleChip(const QString& group, const QString& key) {
    if (group == QLatin1String("type")) {
        if (auto c = FileCategories::fromRawValue(key)) setTypeFilter(toggled(m_typeFilter, *c));
    } else if (group == QLatin1String("ext")) {
        setExtFilter(toggled(m_extFilter, key));
    } else if (group == QLatin1String("age")) {
        setAgeFilter(toggled(m_ageFilter, key.toInt()));
    } else if (group == QLatin1String("size")) {
        setSizeFilter(toggled(m_sizeFilter, key.toInt()));
    }
}

// Each setter signals and drops the cache by itself. The sort and the selection are left alone.
void StorageBrowser::clearFilters() {
    setQuery({});
    setTypeFilter({});
    setExtFilter({});
    setAgeFilter({});
    setSizeFilter({});
}

// Applies the text but none of the chips. The chip counts are built on this, so they show what
// each chip could offer within the text matches, and choosing one type doesn't bring the counts of
// the others to zero.
QList<BrowserEntry> StorageBrowser::searchScoped() const {
    const QString q = m_query.trimmed().toLower();
    if (q.isEmpty()) return m_entries;
    QList<BrowserEntry> out;
    for (const BrowserEntry& e : m_entries)
        if (e.name.contains(q, Qt::CaseInsensitive) || e.path.contains(q, Qt::CaseInsensitive)) out.append(e);
    return out;
}

bool StorageBrowser::order(const BrowserEntry& a, const BrowserEntry& b) const {
    // Decided before the direction is applied, so folders stay on top in ascending and descending
    // order alike.
    if (a.isDirectory != b.isDirectory) return a.isDirectory;
    // Descending order swaps the operands instead of negating the result, because a negated "less"
    // would be true both ways for equal entries, which a sort comparison must not be. For sizes 20
    // and 10 descending, x is the 10 and y the 20, so 10 < 20 puts the 20 first.
    const BrowserEntry& x = m_ascending ? a : b;
    const BrowserEntry& y = m_ascending ? b : a;
    switch (m_sort) {
    case BrowserSort::name:
        break;
    case BrowserSort::kind: {
        const int c = QString::compare(x.kind, y.kind, Qt::CaseInsensitive);
        if (c != 0) return c < 0;
        break;
    }
    case BrowserSort::size:
        if (x.size != y.size) return x.size < y.size;
        break;
    case BrowserSort::modified:
        if (x.modified != y.modified) return x.modified < y.modified;
        break;
    case BrowserSort::accessed:
        if (x.accessed != y.accessed) return x.accessed < y.accessed;
        break;
    }
    // Entries equal in the chosen key fall back to their names, in the same direction as the key.
    return compareNames(x, y) < 0;
}

const std::vector<int>& StorageBrowser::visibleIndexes() const {
    if (m_visibleCache) return *m_visibleCache;
    const QString q = m_query.trimmed().toLower();
    // Read once, so all entries of this pass are put into age buckets against the same moment.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    std::vector<int> out;
    out.reserve(size_t(m_entries.size()));
    for (int i = 0; i < m_entries.size(); ++i) {
        const BrowserEntry& e = m_entries.at(i);
        if (!q.isEmpty() && !e.name.contains(q, Qt::CaseInsensitive) &&
            !e.path.contains(q, Qt::CaseInsensitive))
            continue;
        // Folders drop out as soon as a type or an extension is chosen. Within one group the
        // choices are alternatives, while the groups together must all be met.
        if (!m_typeFilter.isEmpty() && (e.isDirectory || !m_typeFilter.contains(e.category))) continue;
        if (!m_extFilter.isEmpty() && (e.isDirectory || !m_extFilter.contains(e.ext))) continue;
        if (!m_ageFilter.isEmpty() && !m_ageFilter.contains(ageBucket(now, e.modified))) continue;
        if (!m_sizeFilter.isEmpty() && !m_sizeFilter.contains(ScanStats::sizeIndex(e.size))) continue;
        out.push_back(i);
    }
    // Positions are sorted rather than entries, so no entry is copied. Entries that compare equal
    // keep the order in which they were loaded.
    std::stable_sort(out.begin(), out.end(),
                     [this](int a, int b) { return order(m_entries.at(a), m_entries.at(b)); });
    m_visibleCache = std::move(out);
    return *m_visibleCache;
}

QList<BrowserEntry> StorageBrowser::visible() const {
    QList<BrowserEntry> out;
    for (int i : visibleIndexes())
        out.append(m_entries.at(i));
    return out;
}

bool StorageBrowser::hasFilters() const {
    return !m_typeFilter.isEmpty() || !m_extFilter.isEmpty() || !m_ageFilter.isEmpty() ||
           !m_sizeFilter.isEmpty() || !m_query.isEmpty();
}

qint64 StorageBrowser::visibleSize() const {
    qint64 total = 0;
    for (int i : visibleIndexes())
        total += m_entries.at(i).size;
    return total;
}

QMap<FileCategory, int> StorageBrowser::typeCounts() const {
    QMap<FileCategory, int> m;
    for (const BrowserEntry& e : searchScoped())
        if (!e.isDirectory) ++m[e.category];
    return m;
}

QHash<QString, int> StorageBrowser::extCounts() const {
    QHash<QString, int> m;
    for (const BrowserEntry& e : searchScoped())
        if (!e.isDirectory) ++m[e.ext];
    return m;
}

QMap<int, int> StorageBrowser::ageCounts() const {
    QMap<int, int> m;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const BrowserEntry& e : searchScoped())
        if (!e.isDirectory) ++m[ageBucket(now, e.modified)];
    return m;
}

QMap<int, int> StorageBrowser::sizeCounts() const {
    QMap<int, int> m;
    for (const BrowserEntry& e : searchScoped())
        if (!e.isDirectory) ++m[ScanStats::sizeIndex(e.size)];
    return m;
}

QStringList StorageBrowser::topExtensions(int limit) const {
    const QHash<QString, int> counts = extCounts();
    QList<std::pair<QString, int>> pairs;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        pairs.append({it.key(), it.value()});
    // A hash has no useful order, so ties are settled by name to keep the chips from changing
    // places: png 5, txt 3, jpg 3 becomes png, jpg, txt.
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QStringList out;
    for (const auto& p : pairs)
        out << p.first;
    // A chosen extension may have no file left under the current text; such ones follow after the
    // counted ones, sorted because a set has no order either.
    QStringList selected(m_extFilter.begin(), m_extFilter.end());
    std::sort(selected.begin(), selected.end());
    for (const QString& s : selected)
        if (!out.contains(s)) out << s;
    // A negative length would make mid return the whole list, so the limit is raised to zero.
    return out.mid(0, std::max(0, limit));
}

QVariantList StorageBrowser::chips() const {
    QVariantList out;
    // The variant has to carry a plain QObject pointer so that a chip can call back into the
    // engine; nothing is changed through it here.
    QObject* self = const_cast<StorageBrowser*>(this);
    auto chip = [&out, self](const QString& group, const QString& key, const QString& label, int count,
                             const QString& help, bool selected) {
        out.append(QVariantMap{{"group", group},
                               {"key", key},
                               {"label", label},
                               {"count", count},
                               {"help", help},
                               {"selected", selected},
                               {"engine", QVariant::fromValue(self)}});
    };
    const auto types = typeCounts();
    for (FileCategory c : FileCategories::allCases()) {
        const QString raw = FileCategories::rawValue(c);
        // A selected chip stays even when its count is zero, since otherwise the user couldn't
        // switch it off. The age and size chips below follow the same rule.
        if (types.value(c) > 0 || m_typeFilter.contains(c))
            chip("type", raw, raw, types.value(c), raw + QStringLiteral(" files"), m_typeFilter.contains(c));
    }
    const auto exts = extCounts();
    for (const QString& e : topExtensions(8))
        // Shown as a name is: "txt " and "txt" are two chips and must read as two.
        chip("ext", e, e.isEmpty() ? QStringLiteral("no extension") : FileName::display(QLatin1Char('.') + e),
             exts.value(e),
             e.isEmpty() ? QStringLiteral("Files with no extension")
                         : QStringLiteral("Only ") + FileName::display(QLatin1Char('.') + e) + " files",
             m_extFilter.contains(e));
    const auto ages = ageCounts();
    for (int i = 0; i < ScanStats::kBuckets; ++i)
        if (ages.value(i) > 0 || m_ageFilter.contains(i))
            chip("age", QString::number(i), ScanStats::ageLabels().at(i), ages.value(i),
                 QStringLiteral("Files last changed ") + ScanStats::ageLabels().at(i).toLower(),
                 m_ageFilter.contains(i));
    const auto sizes = sizeCounts();
    for (int i = 0; i < ScanStats::kBuckets; ++i)
        if (sizes.value(i) > 0 || m_sizeFilter.contains(i))
            chip("size", QString::number(i), ScanStats::sizeLabels().at(i), sizes.value(i),
                 QStringLiteral("Files of ") + ScanStats::sizeLabels().at(i), m_sizeFilter.contains(i));
    return out;
}

QString StorageBrowser::summary() const {
    // Comes first because the list is empty or partial until the load is published, and its
    // figures would mislead.
    if (m_loading) return QStringLiteral("Loading…");
    const int n = visibleCount();
    QString s = Fmt::number(n) + QLatin1Char(' ') + Fmt::noun(n, QStringLiteral("item"));
    const qint64 size = visibleSize();
    if (size > 0) s += QStringLiteral(" · ") + Fmt::bytes(double(size), 1);
    // Tells how many entries were loaded before the limit ended the search, not how many pass the
    // filters, so it can be larger than the item count in front.
    if (m_truncated)
        s += QStringLiteral(" · first ") + Fmt::number(double(m_entries.size())) + QStringLiteral(" matches");
    if (m_refused > 0)
        s += QStringLiteral(" · ") + QString::number(m_refused) + QStringLiteral(" no longer on disk");
    return s;
}

void StorageBrowser::setSelection(const QSet<QString>& s) {
    m_selection = s;
    emit selectionChanged();
}

void StorageBrowser::setSelectionList(const QStringList& paths) {
    setSelection(QSet<QString>(paths.begin(), paths.end()));
}

QStringList StorageBrowser::selectionList() const {
    // The order is that of the set, thus arbitrary; selectedEntries gives the loaded order
    // instead.
    return QStringList(m_selection.begin(), m_selection.end());
}

QList<BrowserEntry> StorageBrowser::selectedEntries() const {
    QList<BrowserEntry> out;
    if (m_selection.isEmpty()) return out;
    // Walks the loaded entries rather than the selection, so a selected path that is no longer
    // loaded is left out. Entries hidden by a filter are still included.
    for (const BrowserEntry& e : m_entries)
        if (m_selection.contains(e.path)) out.append(e);
    return out;
}

QString StorageBrowser::selectionSummary() const {
    qint64 total = 0;
    bool folders = false;
    for (const BrowserEntry& e : selectedEntries()) {
        total += e.size;
        folders = folders || e.isDirectory;
    }
    const QString count = QString::number(m_selection.size()) + QStringLiteral(" selected");
    // A listed folder carries no size of what it holds: a sum with one in it would be too small.
    if (folders) return count;
    return count + QStringLiteral(" · ") + Fmt::bytes(double(total), 1);
}

bool StorageBrowser::canPreview() const {
    // One file is enough, even if folders are selected along with it.
    const QList<BrowserEntry> selected = selectedEntries();
    return std::any_of(selected.begin(), selected.end(),
                       [](const BrowserEntry& e) { return !e.isDirectory; });
}

bool StorageBrowser::allVisibleSelected() const {
    const std::vector<int>& v = visibleIndexes();
    // all_of is true for an empty range, which would report an empty list as fully selected.
    if (v.empty()) return false;
    return std::all_of(v.begin(), v.end(),
                       [this](int i) { return m_selection.contains(m_entries.at(i).path); });
}

// Shift extends from the anchor, command toggles one row, and a plain click selects only that row
// and opens it if it is a folder. The returned path is the anchor the caller passes in next time.
QString StorageBrowser::handleClick(const QString& path, bool shift, bool command, const QString& anchor) {
    const std::vector<int>& v = visibleIndexes();
    auto position = [&](const QString& p) {
        for (size_t k = 0; k < v.size(); ++k)
            if (m_entries.at(v[k]).path == p) return qsizetype(k);
        return qsizetype(-1);
    };
    if (shift && !anchor.isEmpty()) {
        const qsizetype i = position(anchor), j = position(path);
        // If the anchor or the clicked row is filtered out, there is no range, and the click is
        // handled as one without shift.
        if (i >= 0 && j >= 0) {
            QSet<QString> s = m_selection;
            // The anchor may lie below the click: from anchor row 5 to row 2, rows 2 to 5 are
            // added to what was selected. The anchor is returned unchanged, so the next
            // shift-click measures from the same row.
            for (qsizetype k = std::min(i, j); k <= std::max(i, j); ++k)
                s.insert(m_entries.at(v[size_t(k)]).path);
            setSelection(s);
            return anchor;
        }
    }
    if (command) return toggleSelect(path);
    setSelection({path});
    const qsizetype at = position(path);
    // Opening comes last, as it clears the selection and drops the cached positions v refers to. v
    // must not be used after it.
    if (at >= 0 && m_entries.at(v[size_t(at)]).isDirectory) show(BrowserLocation::ofFolder(path));
    return path;
}

QString StorageBrowser::toggleSelect(const QString& path) {
    setSelection(toggled(m_selection, path));
    return path;
}

void StorageBrowser::selectAll() {
    // A second call undoes the first. Clearing also removes selected entries that a filter hides,
    // and selecting replaces the old selection instead of adding to it.
    if (allVisibleSelected()) {
        setSelection({});
        return;
    }
    QSet<QString> s;
    for (int i : visibleIndexes())
        s.insert(m_entries.at(i).path);
    setSelection(s);
}

QString StorageBrowser::hint() const {
    if (m_location.kind == BrowserLocation::search)
        return QStringLiteral(
            "Click a file to select it · space or the eye previews it · Ctrl-click to pick several");
    return QStringLiteral(
        "Click a folder to open it · tick a box to select files · double-click a file to preview");
}
