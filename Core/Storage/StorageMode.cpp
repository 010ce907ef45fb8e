/*
 * Gives each view its title and symbol from one table indexed by the enumerator's number, and
 * finds a view again by comparing titles. The saved setting goes through that same search, so a
 * title serves both as text and as stored key.
 */
#include "Core/Storage/StorageMode.h"

#include "Core/Base/Settings.h"

namespace {
struct Entry {
    const char* raw;
    const char* symbol;
};
// The rows must follow the order of the Case enumerators, because rawValue() and symbol() index
// without a check. Changing a title makes a setting saved under the old one fall back to sunburst.
constexpr Entry kEntries[] = {
    {"Sunburst", "sun.max"},
    {"Treemap", "square.grid.2x2"},
    {"Icicle", "chart.bar.doc.horizontal"},
    {"Folder Bars", "chart.bar.xaxis"},
    {"Explorer", "list.bullet.indent"},
    {"Categories", "chart.pie"},
    {"File Types", "doc.on.doc"},
    {"Largest Files", "arrow.up.doc"},
    {"By Age", "calendar"},
    {"Not Opened", "moon.zzz"},
    {"Size Mix", "chart.bar"},
    {"Timeline", "clock.arrow.circlepath"},
    {"Duplicates", "doc.on.doc.fill"},
    {"Space Hogs", "exclamationmark.bubble"},
    {"Drives", "externaldrive"},
};
} // namespace

const QList<StorageMode>& StorageMode::allCases() {
    static const QList<StorageMode> all = [] {
        QList<StorageMode> l;
        // Counts on consecutive enumerators with drives last; one placed after it would be missing
        // here and in fromRawValue().
        for (int i = sunburst; i <= drives; ++i)
            l << StorageMode(Case(i));
        return l;
    }();
    return all;
}

std::optional<StorageMode> StorageMode::fromRawValue(const QString& raw) {
    for (const StorageMode m : allCases())
        if (m.rawValue() == raw) return m;
    return std::nullopt;
}

StorageMode StorageMode::fromSettings(const Settings& settings) {
    return fromRawValue(settings.string(SettingKey::storageMode)).value_or(sunburst);
}

QString StorageMode::rawValue() const {
    return QString::fromLatin1(kEntries[m_case].raw);
}

QString StorageMode::symbol() const {
    return QString::fromLatin1(kEntries[m_case].symbol);
}

QString StorageMode::tooltip() const {
    if (m_case == explorer) return QStringLiteral("Browse the scanned folder inside Rurodida");
    return QStringLiteral("Show ") + rawValue();
}
