/*
 * Folds GPU client records into one row per name, filters and sorts those rows for display, and
 * turns a row's fields into cell text. The rows that build() returns are the kind shown() takes,
 * and the cell functions read the sets and the share filled in along the way. A share is a
 * fraction, so 0.05 stands for 5 %, and an empty share means no reading was found, which is kept
 * apart from a reading of zero.
 */
#include "Core/Processes/GPUAppRows.h"

#include "Core/Monitor/GPUClientMonitor.h"
#include "Core/Processes/ProcessDerivation.h"

#include <QCollator>
#include <QHash>
#include <algorithm>

namespace {
// A QSet iterates in no fixed order, so sorting keeps a cell's text the same from one call to the
// next.
QString joinedInTextOrder(const QSet<QString>& set, const QString& separator) {
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return ProcessDerivation::compareText(a, b) < 0; });
    return list.join(separator);
}
} // namespace

QList<GPUAppRow> GPUAppRows::build(const QList<GPUClient>& clients, const QList<AppGroup>& groups,
                                   const QMap<QString, double>& percent) {
    // The first group, in published order, that holds each pid.
    QHash<qint32, const AppGroup*> groupOf;
    // The map holds pointers into the caller's groups, which stay valid because that list is not
    // changed during the call.
    for (const AppGroup& g : groups)
        for (const ProcessRow& p : g.processes)
            if (!groupOf.contains(p.pid)) groupOf.insert(p.pid, &g);
    QHash<QString, GPUAppRow> rows;
    QStringList order;
    for (const GPUClient& c : clients) {
        const AppGroup* group = groupOf.value(c.pid, nullptr);
        const QString key = group ? group->name : c.name;
        auto it = rows.find(key);
        if (it == rows.end()) {
            GPUAppRow fresh;
            fresh.id = key;
            fresh.name = key;
            if (group) fresh.iconPath = group->iconPath;
            it = rows.insert(key, fresh);
            order << key;
        }
        it->gpus.insert(c.gpu);
        if (c.api) it->apis.insert(*c.api);
        it->processCount += 1;
        // Assigned rather than added: the figure belongs to the whole group, so three clients of
        // one group must not count it three times.
        if (group) it->cpu = group->cpu;
        const auto found = percent.constFind(GPUClient::key(c.pid, c.gpu));
        if (found != percent.constEnd()) {
            // Shares add up over the row's clients: 0.3 and then 0.25 give 0.55. Without any
            // matching reading the share stays empty.
            it->share = *found + it->share.value_or(0);
            if (*found > 0.001) it->busy.insert(c.gpu);
        }
    }
    QList<GPUAppRow> out;
    // Follows first appearance among the clients, since the hash has no order of its own.
    for (const QString& key : order)
        out << rows.value(key);
    return out;
}

QList<GPUAppRow> GPUAppRows::shown(QList<GPUAppRow> rows, const QString& search, bool showIdle,
                                   bool percentEmpty) {
    const QString needle = ProcessColumns::trimmedBlanks(search);
    const SearchText text(needle);
    QList<GPUAppRow> out;
    for (GPUAppRow& r : rows) {
        if (!text.empty() && !text.foundIn(r.name)) continue;
        // With no percentages at all, nothing can be judged idle, so the rows stay. Otherwise a
        // row needs a share above 0.001, and an empty share counts as idle.
        if (!showIdle && !percentEmpty && !(r.share && *r.share > 0.001)) continue;
        out << std::move(r);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A missing share sorts as 0. Rows that tie on share, CPU and name keep their incoming order.
    std::stable_sort(out.begin(), out.end(), [&collator](const GPUAppRow& a, const GPUAppRow& b) {
        const double sa = a.share.value_or(0), sb = b.share.value_or(0);
        if (sa != sb) return sa > sb;
        if (a.cpu != b.cpu) return a.cpu > b.cpu;
        return collator.compare(a.name, b.name) < 0;
    });
    return out;
}

QString GPUAppRows::usingNow(const GPUAppRow& row) {
    return row.busy.isEmpty() ? QStringLiteral("Idle") : joinedInTextOrder(row.busy, QStringLiteral(" + "));
}

QString GPUAppRows::apis(const GPUAppRow& row) {
    return joinedInTextOrder(row.apis, QStringLiteral(", "));
}

QString GPUAppRows::shareText(const GPUAppRow& row) {
    if (!row.share) return QStringLiteral("—");
    const double s = *row.share;
    // The format is chosen before rounding: 0.05 gives "5.0%", 0.1 gives "10%", and 0.0996 still
    // gives "10.0%".
    return QString::asprintf(s < 0.1 ? "%.1f%%" : "%.0f%%", s * 100);
}

bool GPUAppRows::shareWarns(const GPUAppRow& row) {
    return row.share && *row.share > 0.5;
}
