#pragma once
// What the Processes page shows, derived from the sampler's rows and groups and the page's
// state: the filter and search, the traffic attached to rows, the sort orders of the lists and
// the parent-child tree. Pure functions over plain records.
#include "Core/Processes/ProcessColumns.h"
#include "Core/Processes/ProcessTypes.h"

#include <QHash>
#include <QLocale>
#include <optional>

struct PidRates;

enum class ProcessFilter { all, apps, mine, system };
// Exactly "All", "Apps", "Mine" or "System"; anything else is no filter.
std::optional<ProcessFilter> processFilterFrom(const QString& raw);

// The page's state the derivations read.
struct ProcessQuery {
    QString filter = QStringLiteral("All");
    QString search;
    ProcessColumns::Set columns = ProcessColumns::standard();
    SortOrder sort;
    QString loginName;          // the user the "Mine" filter compares with
    bool energyInWatts = false; // how the energy cells read, which is the precision they sort at
};

// Containment under the current locale with letter case ignored and nothing else.
class SearchText {
public:
    explicit SearchText(const QString& search);
    bool empty() const { return m_folded.isEmpty(); }
    bool foundIn(const QString& name) const;

private:
    QLocale m_locale;
    QString m_folded;
};

// The filter and the search of one derivation; built once, asked per row.
class ProcessMatcher {
public:
    explicit ProcessMatcher(const ProcessQuery& query);
    bool passes(const QString& user, ProcessKind kind, const QString& name) const;
    // The All processes and Tree rows: `passes`, or the search is exactly the pid in decimal.
    bool rowPasses(const ProcessRow& row) const;
    bool groupPasses(const AppGroup& group) const;

private:
    std::optional<ProcessFilter> m_filter;
    QString m_search;
    SearchText m_text;
    QString m_login;
};

namespace ProcessDerivation {
// Plain text order: NFC, then Unicode scalar values.
int compareText(const QString& a, const QString& b);

ProcessRow withNetwork(ProcessRow row, const ProcessColumns::Set& columns,
                       const QHash<qint32, PidRates>& byPid);
// Rows that tie in the sort keep the order they were last shown in (`shown`: key → row), so a
// figure that changes without changing its place moves nothing; new rows follow in the
// sampler's order.
QList<ProcessRow> filteredRows(const QList<ProcessRow>& rows, const ProcessQuery& query,
                               const QHash<qint32, PidRates>& byPid, const QHash<qint32, int>& shown = {});
QList<AppGroup> groups(const QList<AppGroup>& groups, const ProcessQuery& query,
                       const QHash<QString, int>& shown = {});
// The sorts alone, stable in both directions. CPU and energy sort on the figures as their cells
// read, so rows that read the same keep their order instead of trading places at every sample.
void sortRows(QList<ProcessRow>& rows, const SortOrder& sort, bool energyInWatts = false);
void sortGroups(QList<AppGroup>& groups, const SortOrder& sort, bool energyInWatts = false);
// The rows of the Apps tab for the sample, whatever the filter and search: the header's count.
int appCount(const QList<AppGroup>& groups);
} // namespace ProcessDerivation

// One line of the tree; its identity is the row's pid.
struct TreeRow {
    ProcessRow row;
    int depth = 0;
    bool operator==(const TreeRow&) const = default;
};

namespace ProcessTree {
constexpr int maxDepth = 11;
// Every visible row once: walked from the roots, highest CPU first among siblings, then the
// rows that no walk reached (parent loops, too deep) at depth 0.
QList<TreeRow> build(const QList<ProcessRow>& rows, const ProcessMatcher& matcher);
// Where the guide lines of a row at this depth stand, from its leading edge.
QList<int> guideLines(int depth);
} // namespace ProcessTree
