/*
 * Turns sampled processes and app groups into the lists and the tree that a page shows. A
 * ProcessMatcher prepares the filter, search text and login once, and rows and groups are then
 * tested against it. For the lists, kept items are first put back in the order they last stood in
 * and then stably sorted by the chosen column; that sequence matters, because ties keep the order
 * the sort is handed. The tree uses the same matcher but links rows by parent pid and orders
 * siblings by CPU itself. Apart from a cache of start times, nothing is kept between calls.
 */
#include "Core/Processes/ProcessDerivation.h"

#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/ProcessCells.h"

#include <algorithm>
#include <limits>
#include <vector>

std::optional<ProcessFilter> processFilterFrom(const QString& raw) {
    if (raw == u"All") return ProcessFilter::all;
    if (raw == u"Apps") return ProcessFilter::apps;
    if (raw == u"Mine") return ProcessFilter::mine;
    if (raw == u"System") return ProcessFilter::system;
    return std::nullopt;
}

// Folding the search here leaves just the name to lower-case per row. Both sides use one locale,
// since lower-casing differs between locales. m_locale must stay declared ahead of m_folded, which
// reads it during initialisation. Nothing is trimmed, so a trailing space in the search has to be
// found too.
SearchText::SearchText(const QString& search)
    : m_locale(QLocale::system()), m_folded(search.isEmpty() ? QString() : m_locale.toLower(search)) {}

bool SearchText::foundIn(const QString& name) const {
    if (m_folded.isEmpty()) return true;
    return m_locale.toLower(name).contains(m_folded);
}

ProcessMatcher::ProcessMatcher(const ProcessQuery& query)
    : m_filter(processFilterFrom(query.filter)), m_search(query.search), m_text(query.search),
      m_login(query.loginName.normalized(QString::NormalizationForm_C)) {}

bool ProcessMatcher::passes(const QString& user, ProcessKind kind, const QString& name) const {
    // An unrecognised filter has no value and counts as all. Passing the filter is not enough: the
    // name must still satisfy the search below.
    switch (m_filter.value_or(ProcessFilter::all)) {
    case ProcessFilter::all:
        break;
    case ProcessFilter::apps:
        if (kind != ProcessKind::app) return false;
        break;
    case ProcessFilter::system:
        if (kind != ProcessKind::system) return false;
        break;
    // The plain comparison comes first so that an identical user skips normalization. A user
    // written as e plus a combining accent still matches a login with the single letter é.
    case ProcessFilter::mine:
        // Canonical equivalence, letter case significant.
        if (user != m_login && user.normalized(QString::NormalizationForm_C) != m_login) return false;
        break;
    }
    return m_text.foundIn(name);
}

bool ProcessMatcher::rowPasses(const ProcessRow& row) const {
    if (passes(row.user, row.kind, row.name)) return true;
    // An exact pid overrides the filter as well: searching 42 under Apps lists pid 42 even when it
    // is a system process. The comparison is on text, so 042 does not match pid 42, and 42 does
    // not match pid 420.
    return !m_search.isEmpty() && m_search == QString::number(row.pid);
}

bool ProcessMatcher::groupPasses(const AppGroup& group) const {
    // Without an icon path the group itself counts as background, so under the System filter it
    // can be kept only through one of its members. That member must meet both filter and search on
    // its own.
    const ProcessKind own = group.iconPath ? ProcessKind::app : ProcessKind::background;
    if (passes(group.user, own, group.name)) return true;
    return std::any_of(group.processes.begin(), group.processes.end(),
                       [this](const ProcessRow& p) { return passes(p.user, p.kind, p.name); });
}

namespace {
using TextKey = QList<uint>;

TextKey textKey(const QString& s) {
    // QString compares UTF-16 units, which puts U+1F600 (first unit D83D) before U+FF21. Comparing
    // whole code points puts it after, and NFC makes composed and decomposed spellings equal.
    return s.normalized(QString::NormalizationForm_C).toUcs4();
}

// A stable sort on one compared value per item: ascending a < b, descending a > b, so equal
// items keep their input order in both directions.
template <class T, class KeyOf> void sortByKey(QList<T>& items, bool ascending, KeyOf keyOf) {
    using Key = std::decay_t<decltype(keyOf(items.front()))>;
    if (items.size() < 2) return;
    // Each key is computed once per item instead of at every comparison, which counts for text
    // keys that allocate. The index leads back to the item.
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.emplace_back(keyOf(items[i]), i);
    // Descending swaps the operands; reversing an ascending result would flip the ties too. With
    // a=5, b=5, c=3, ascending gives c, a, b and descending gives a, b, c.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    QList<T> out;
    out.reserve(items.size());
    for (const auto& k : keyed)
        out.append(std::move(items[k.second]));
    items = std::move(out);
}

// A start time as milliseconds since 1970. Turning a local time into that asks the time zone
// each time, which for thousands of rows costs more than the sort; the answers are kept, keyed
// by the local time and the zone's offset question they answer, and dropped when many pile up.
qint64 epochMSecs(const QDateTime& t) {
    // Other time specs bypass the cache: its key is a bare wall-clock reading, which would mix
    // them up with local times.
    if (t.timeSpec() != Qt::LocalTime) return t.toMSecsSinceEpoch();
    // Shared by all calls and held without a lock, so sorts by start time must not run on two
    // threads at once.
    static QHash<qint64, qint64> known;
    const qint64 local = t.date().toJulianDay() * 86'400'000 + t.time().msecsSinceStartOfDay();
    const auto it = known.constFind(local);
    if (it != known.constEnd()) return *it;
    // The check precedes the insert, so the table holds at most 50,001 entries before it starts
    // over. Clearing costs just repeated conversions.
    if (known.size() > 50'000) known.clear();
    const qint64 epoch = t.toMSecsSinceEpoch();
    known.insert(local, epoch);
    return epoch;
}

template <class T> void sortByName(QList<T>& items, bool ascending) {
    // Lower-casing puts "bash" before "Zsh", where raw code points would put the capital first.
    // Names differing in case alone tie and keep their order, while user names below are compared
    // with case significant.
    sortByKey(items, ascending, [](const T& t) { return textKey(t.name.toLower()); });
}
template <class T> void sortByUser(QList<T>& items, bool ascending) {
    sortByKey(items, ascending, [](const T& t) { return textKey(t.user); });
}
} // namespace

int ProcessDerivation::compareText(const QString& a, const QString& b) {
    const TextKey ka = textKey(a), kb = textKey(b);
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

ProcessRow ProcessDerivation::withNetwork(ProcessRow row, const ProcessColumns::Set& columns,
                                          const QHash<qint32, PidRates>& byPid) {
    // With the network column hidden, or no entry for the pid, the row keeps the rates it came
    // with. The sort by network reads these same fields, so rates have to be attached before
    // sorting.
    if (!columns.contains(QStringLiteral("network"))) return row;
    const auto it = byPid.constFind(row.pid);
    if (it != byPid.constEnd()) {
        row.netDown = it->down;
        row.netUp = it->up;
    }
    return row;
}

void ProcessDerivation::sortRows(QList<ProcessRow>& rows, const SortOrder& sort, bool watts) {
    const QString& k = sort.key;
    const bool asc = sort.ascending;
    using R = ProcessRow;
    if (k == u"name") return sortByName(rows, asc);
    if (k == u"user") return sortByUser(rows, asc);
    if (k == u"kind") return sortByKey(rows, asc, [](const R& r) { return int(r.kind); });
    if (k == u"memory") return sortByKey(rows, asc, [](const R& r) { return r.memory; });
    if (k == u"energy")
        return sortByKey(rows, asc, [watts](const R& r) { return ProcessCells::shownPower(r.power, watts); });
    if (k == u"threads") return sortByKey(rows, asc, [](const R& r) { return r.threads; });
    if (k == u"disk") return sortByKey(rows, asc, [](const R& r) { return r.disk; });
    if (k == u"network") return sortByKey(rows, asc, [](const R& r) { return r.netDown + r.netUp; });
    if (k == u"pid") return sortByKey(rows, asc, [](const R& r) { return r.pid; });
    if (k == u"started")
        return sortByKey(rows, asc, [](const R& r) {
            // A row without a start time gets the smallest value, so it comes first ascending and
            // last descending.
            return r.startedAt ? epochMSecs(*r.startedAt) : std::numeric_limits<qint64>::min();
        });
    // Reached by any key not matched above, so an unknown key sorts by CPU.
    sortByKey(rows, asc, [](const R& r) { return ProcessCells::shownCPU(r.cpu); });
}

void ProcessDerivation::sortGroups(QList<AppGroup>& groups, const SortOrder& sort, bool watts) {
    const QString& k = sort.key;
    const bool asc = sort.ascending;
    using G = AppGroup;
    if (k == u"name") return sortByName(groups, asc);
    if (k == u"user") return sortByUser(groups, asc);
    if (k == u"memory") return sortByKey(groups, asc, [](const G& g) { return g.memory; });
    if (k == u"energy")
        return sortByKey(groups, asc,
                         [watts](const G& g) { return ProcessCells::shownPower(g.power, watts); });
    if (k == u"disk") return sortByKey(groups, asc, [](const G& g) { return g.disk; });
    if (k == u"processes") return sortByKey(groups, asc, [](const G& g) { return g.processes.size(); });
    // Keys that exist for rows alone, such as pid, threads or started, also end here and sort the
    // groups by CPU.
    sortByKey(groups, asc, [](const G& g) { return ProcessCells::shownCPU(g.cpu); });
}

namespace {
// Items in the order they were shown in, those not shown before after them in their own order:
// the stable sort that follows then keeps rows that tie where they were.
template <class T, class Key, class KeyOf>
void inShownOrder(QList<T>& items, const QHash<Key, int>& shown, KeyOf keyOf) {
    if (shown.isEmpty()) return;
    // Items not shown before share the largest int and, the sort being stable, follow in input
    // order. With pid 10 shown at 0 and pid 7 at 1, the input 7, 12, 10 becomes 10, 7, 12.
    sortByKey(items, true,
              [&](const T& t) { return shown.value(keyOf(t), std::numeric_limits<int>::max()); });
}
} // namespace

QList<ProcessRow> ProcessDerivation::filteredRows(const QList<ProcessRow>& rows, const ProcessQuery& query,
                                                  const QHash<qint32, PidRates>& byPid,
                                                  const QHash<qint32, int>& shown) {
    const ProcessMatcher matcher(query);
    QList<ProcessRow> out;
    out.reserve(rows.size());
    for (const ProcessRow& r : rows)
        if (matcher.rowPasses(r)) out.append(withNetwork(r, query.columns, byPid));
    // Has to run before sortRows: this order is what decides between rows whose sort values are
    // equal.
    inShownOrder(out, shown, [](const ProcessRow& r) { return r.pid; });
    sortRows(out, query.sort, query.energyInWatts);
    return out;
}

QList<AppGroup> ProcessDerivation::groups(const QList<AppGroup>& groups, const ProcessQuery& query,
                                          const QHash<QString, int>& shown) {
    const ProcessMatcher matcher(query);
    QList<AppGroup> out;
    // A kept group is copied whole, including members that would not match by themselves.
    for (const AppGroup& g : groups)
        if (matcher.groupPasses(g)) out.append(g);
    inShownOrder(out, shown, [](const AppGroup& g) { return g.id; });
    sortGroups(out, query.sort, query.energyInWatts);
    return out;
}

int ProcessDerivation::appCount(const QList<AppGroup>& groups) {
    // Every row the Apps tab lists for the sample (before filter and search): on this system
    // most programs have no desktop entry, so counting only those with one would name a figure
    // the list beside it never shows.
    return int(groups.size());
}

QList<TreeRow> ProcessTree::build(const QList<ProcessRow>& rows, const ProcessMatcher& matcher) {
    // These pointers refer into the caller's list, which must stay unchanged until the tree is
    // built. Rows are copied only on output.
    QList<const ProcessRow*> visible;
    visible.reserve(rows.size());
    for (const ProcessRow& r : rows)
        if (matcher.rowPasses(r)) visible.append(&r);
    QHash<qint32, const ProcessRow*> byPid;
    byPid.reserve(visible.size());
    for (const ProcessRow* r : visible)
        byPid.insert(r->pid, r); // the last of a repeated pid; placement below still takes each pid once
    QHash<qint32, QList<const ProcessRow*>> children;
    QList<const ProcessRow*> roots;
    for (const ProcessRow* r : visible) {
        // A row whose parent was filtered out becomes a root, so a match is not lost with its
        // parent. Parent 0 and a row naming itself as parent are roots too.
        if (r->ppid != 0 && r->ppid != r->pid && byPid.contains(r->ppid))
            children[r->ppid].append(r);
        else
            roots.append(r);
    }
    const auto byCPU = [](QList<const ProcessRow*>& list) {
        std::stable_sort(list.begin(), list.end(), [](const ProcessRow* a, const ProcessRow* b) {
            return ProcessCells::shownCPU(a->cpu) > ProcessCells::shownCPU(b->cpu);
        });
    };
    QList<TreeRow> out;
    out.reserve(visible.size());
    QSet<qint32> placed;
    placed.reserve(visible.size());
    // Depth-first with an explicit stack, so a deep chain never deepens the call stack.
    struct Step {
        const ProcessRow* row;
        int depth;
    };
    byCPU(roots);
    for (const ProcessRow* root : roots) {
        std::vector<Step> stack{{root, 0}};
        while (!stack.empty()) {
            const Step s = stack.back();
            stack.pop_back();
            // Depths 0 to 11 are placed, twelve levels in all. In a single chain of 14 processes
            // the last two are left to the closing loop, which lists them at depth 0. The placed
            // check also stops a repeated pid from being walked twice.
            if (s.depth > maxDepth || placed.contains(s.row->pid)) continue;
            placed.insert(s.row->pid);
            out.append({*s.row, s.depth});
            auto it = children.find(s.row->pid);
            if (it == children.end()) continue;
            byCPU(*it);
            // Pushed in reverse because the stack hands back the last one first. With children at
            // 9% and 4%, the 4% one goes in first, so the 9% one and its whole subtree come out
            // before it.
            for (auto c = it->crbegin(); c != it->crend(); ++c)
                stack.push_back({*c, s.depth + 1});
        }
    }
    // If 5 and 6 name each other as parent, neither is a root and no walk reaches them; here both
    // are added in matcher order. Marking the pid as placed keeps duplicates out.
    for (const ProcessRow* r : visible)
        if (!placed.contains(r->pid)) {
            placed.insert(r->pid);
            out.append({*r, 0});
        }
    return out;
}

QList<int> ProcessTree::guideLines(int depth) {
    QList<int> xs;
    // One line per ancestor level, 13 apart from 12 on: depth 3 gives 12, 25, 38, and depth 0
    // gives none.
    for (int level = 0; level < depth; ++level)
        xs << 12 + 13 * level;
    return xs;
}
