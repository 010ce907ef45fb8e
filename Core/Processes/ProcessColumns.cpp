#include "Core/Processes/ProcessColumns.h"

#include <QHash>
#include <array>
#include <utility>

namespace {
// Spaces of any width and tabs; line breaks are kept.
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

constexpr std::array<std::pair<const char*, int>, 7> kOptional = {{
    {"kind", Col::kind},
    {"threads", Col::threads},
    {"disk", Col::disk},
    {"network", Col::network},
    {"started", Col::started},
    {"pid", Col::pid},
    {"user", Col::user},
}};
} // namespace

QString ProcessColumns::trimmedBlanks(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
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
    if (key == u"energy") return watts ? QStringLiteral("Power (W)") : QStringLiteral("Energy");
    return labels.value(key, key);
}

int ProcessColumns::tableMinWidth(const Set& set) {
    int n = 0, sum = 0;
    for (const auto& [key, width] : kOptional)
        if (set.contains(QLatin1String(key))) {
            ++n;
            sum += width;
        }
    return Col::name + Col::cpu + Col::memory + Col::energy + sum + Col::gap * (n + 3) + 2 * Col::inset;
}

SortOrder SortOrder::clicked(const QString& header) const {
    if (header == key) return {key, !ascending};
    return {header, header == u"name" || header == u"user"};
}
