/*
 * Keeps the column keys in step between stored text, menu labels and the list's layout. read() and
 * write() convert between a set of keys and its text, while listColumns() picks from one constant
 * table and tableMinWidth() adds up what it picked. A new column needs an entry in kListed, in
 * all() and in label(), since read() drops keys that all() lacks and listColumns() lays out
 * nothing but kListed.
 */
#include "Core/Processes/ProcessColumns.h"

#include <QHash>
#include <array>

namespace {
// Spaces of any width and tabs; line breaks are kept.
bool isBlank(QChar c) {
    // A tab is a control character in Unicode, not a space separator, so it is tested by itself.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// A column that is not optional is listed whether or not the set holds its key.
struct Column {
    const char* key;
    const char* title;
    int width;
    bool trailing;
    bool optional;
};
// The energy column's title follows the sampler, so it is left empty here.
constexpr std::array<Column, 10> kListed = {{
    {"kind", "Kind", Col::kind, false, true},
    {"cpu", "CPU %", Col::cpu, true, false},
    {"memory", "Memory", Col::memory, true, false},
    {"energy", "", Col::energy, true, false},
    {"threads", "Threads", Col::threads, true, true},
    {"disk", "Disk", Col::disk, true, true},
    {"network", "Network", Col::network, true, true},
    {"started", "Started", Col::started, true, true},
    {"pid", "PID", Col::pid, true, true},
    {"user", "User", Col::user, false, true},
}};
} // namespace

QString ProcessColumns::trimmedBlanks(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    // Stopping at from keeps an all-blank string from running past its start; it yields an empty
    // string.
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

const QStringList& ProcessColumns::all() {
    static const QStringList keys = {"kind", "cpu",     "memory",  "energy", "threads",
                                     "disk", "network", "started", "pid",    "user"};
    return keys;
}

const ProcessColumns::Set& ProcessColumns::standard() {
    static const Set keys = {"kind", "cpu", "memory", "energy", "disk", "started", "user"};
    return keys;
}

ProcessColumns::Set ProcessColumns::read(const QString& text) {
    const QStringList pieces = text.split(u',', Qt::SkipEmptyParts);
    // Both an empty text and "," leave no pieces and give the default. A text of unknown words
    // alone does have pieces, so it gives an empty set instead.
    if (pieces.isEmpty()) return standard();
    Set out;
    for (const QString& piece : pieces) {
        const QString key = trimmedBlanks(piece);
        if (all().contains(key)) out.insert(key);
    }
    return out;
}

QString ProcessColumns::write(const Set& set) {
    QStringList keys;
    // Walking all() rather than the set gives equal sets the same text and leaves out unknown
    // keys.
    for (const QString& key : all())
        if (set.contains(key)) keys << key;
    return keys.join(u',');
}

QString ProcessColumns::label(const QString& key, bool watts) {
    static const QHash<QString, QString> labels = {
        {"kind", "Kind (App / System / …)"},
        {"cpu", "CPU %"},
        {"memory", "Memory"},
        {"threads", "Threads"},
        {"disk", "Disk read/write"},
        {"network", "Network (uses the sampler)"},
        {"started", "Started"},
        {"pid", "PID"},
        {"user", "User"},
    };
    // Kept out of the static table, which is built once, because this label depends on the unit.
    if (key == u"energy") return watts ? QStringLiteral("Power (W)") : QStringLiteral("Energy");
    // An unknown key is returned as its own label.
    return labels.value(key, key);
}

QString ProcessColumns::energyTitle(bool watts) {
    return watts ? QStringLiteral("Power") : QStringLiteral("Energy");
}

QList<ProcessColumns::ListColumn> ProcessColumns::listColumns(const Set& set, bool watts) {
    QList<ListColumn> out;
    for (const Column& c : kListed) {
        const QString key = QLatin1String(c.key);
        if (c.optional && !set.contains(key)) continue;
        const QString title = key == u"energy" ? energyTitle(watts) : QString::fromLatin1(c.title);
        out.append({key, title, c.width, c.trailing});
    }
    return out;
}

// An empty set still lists CPU, memory and energy: 200 + 32 + 103 + 93 + 83 = 511. Adding pid
// brings 8 + 60 more, making 579.
int ProcessColumns::tableMinWidth(const Set& set) {
    int width = Col::name + 2 * Col::inset;
    // The unit changes a title but no width, so either flag would give the same sum.
    for (const ListColumn& c : listColumns(set, false))
        width += Col::gap + c.width;
    return width;
}

// Returns the new order and leaves this one as it is. From the default, clicking "cpu" gives
// ascending CPU, "user" starts ascending and "pid" starts descending.
SortOrder SortOrder::clicked(const QString& header) const {
    if (header == key) return {key, !ascending};
    return {header, header == u"name" || header == u"user"};
}
