#pragma once
// The process list's columns: the ten keys, the stored text they are kept in and read back
// from, their menu labels and widths, the table's minimum width, and what a header click does
// to the sort.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ProcessColumns {
using Set = QSet<QString>;
// kind, cpu, memory, energy, threads, disk, network, started, pid, user: menu and stored order.
const QStringList& all();
const Set& standard();
// Tolerant reading: no pieces at all is the default set; unknown words and duplicates vanish.
Set read(const QString& text);
// The keys of `all()` that are in the set, in that order, joined by ",".
QString write(const Set& set);
QString label(const QString& key, bool watts);
// The energy column's header: "Power" while the sampler reports watts, else "Energy".
QString energyTitle(bool watts);
// A column of the process list after its name column.
struct ListColumn {
    QString key, title;
    int width = 0;
    bool trailing = true;
    bool operator==(const ListColumn&) const = default;
};
// CPU, memory and energy and the chosen optional columns, in the order the list's header and its
// rows both lay them out.
QList<ListColumn> listColumns(const Set& set, bool watts);
// The name column's share plus the listed columns, gaps and insets.
int tableMinWidth(const Set& set);
// Spaces of any width and tabs cut from both ends; line breaks stay.
QString trimmedBlanks(const QString& text);
} // namespace ProcessColumns

namespace Col {
constexpr int name = 200, kind = 88, cpu = 95, memory = 85, energy = 75, threads = 70, disk = 88,
              network = 130, started = 85, pid = 60, user = 85, gap = 8, inset = 16;
} // namespace Col

struct SortOrder {
    QString key = QStringLiteral("cpu");
    bool ascending = false;
    bool operator==(const SortOrder&) const = default;
    // A click on the current key flips the direction; another key starts A to Z for names and
    // users and largest first for every figure.
    SortOrder clicked(const QString& header) const;
};
