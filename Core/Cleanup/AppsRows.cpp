/*
 * Turns the scanned apps into what the apps screen shows. rows() filters with passes(), applies
 * the name search and sorts; the other functions build texts from one app or the whole list.
 * Nothing is stored and the time is passed in, so the same input gives the same rows. A negative
 * size stands for an unknown one and is kept out of the sums.
 */
#include "Core/Cleanup/AppsRows.h"

#include "Core/Base/Fmt.h"

#include <QCollator>
#include <QDateTime>
#include <algorithm>

namespace {
constexpr qint64 kUnusedAfter = 7776000; // 90 days
constexpr qint64 kBig = 1000000000;
const char* const kMoved =
    " will be moved to the Trash. You can put them back from the Trash if you change your mind.";

QString items(int n) {
    return Fmt::count(n, "leftover item");
}
} // namespace

QString AppsRows::filterTitle(Filter f) {
    switch (f) {
    case Filter::all:
        return QStringLiteral("All");
    case Filter::unused:
        return QStringLiteral("Unused 90+ days");
    case Filter::big:
        return QStringLiteral("Over 1 GB");
    case Filter::intel:
        return QStringLiteral("Intel only");
    }
    return {};
}

QList<AppsRows::Filter> AppsRows::offeredFilters(bool appleSilicon) {
    QList<Filter> out{Filter::all, Filter::unused, Filter::big};
    if (appleSilicon) out << Filter::intel;
    return out;
}

bool AppsRows::passes(const InstalledApp& app, Filter f, qint64 now) {
    switch (f) {
    case Filter::all:
        return true;
    case Filter::unused:
        // An app with no recorded use counts as unused, since it gets the smallest qint64. Times
        // are seconds since 1970: with now = 10000000 the cutoff is 2224000, and an app last used
        // exactly then does not pass.
        return app.lastUsed.value_or(std::numeric_limits<qint64>::min()) < now - kUnusedAfter;
    case Filter::big:
        // Strictly above, so an app of exactly 1000000000 bytes does not pass, nor does one of
        // unknown size.
        return app.size > kBig;
    case Filter::intel:
        return app.intelOnly;
    }
    return true;
}

QList<InstalledApp> AppsRows::rows(const QList<InstalledApp>& apps, Filter f, const QString& search,
                                   SortKey key, bool descending, qint64 now) {
    QList<InstalledApp> out;
    for (const InstalledApp& a : apps)
        if (passes(a, f, now) && (search.isEmpty() || a.name.contains(search, Qt::CaseInsensitive))) out << a;
    const auto less = [key](const InstalledApp& x, const InstalledApp& y) {
        switch (key) {
        case SortKey::name:
            return x.name < y.name;
        case SortKey::size:
            return x.size < y.size;
        case SortKey::version:
            return x.version < y.version;
        }
        return false;
    };
    // Descending swaps the arguments instead of negating the result: equal rows must compare false
    // both ways, or the sort's ordering rule breaks.
    std::stable_sort(out.begin(), out.end(), [&](const InstalledApp& x, const InstalledApp& y) {
        return descending ? less(y, x) : less(x, y);
    });
    return out;
}

QString AppsRows::subtitle(const QList<InstalledApp>& apps) {
    qint64 total = 0;
    for (const InstalledApp& a : apps)
        if (a.size > 0) total += a.size;
    return QStringLiteral("%1 apps · %2 total").arg(apps.size()).arg(Fmt::bytes(double(total), 1));
}

QString AppsRows::sizeCell(const InstalledApp& app) {
    if (app.isPartOfMacOS()) return QStringLiteral("Part of the system");
    if (app.size < 0) return QStringLiteral("…");
    return Fmt::bytes(double(app.size), 1);
}

QString AppsRows::lastOpened(const InstalledApp& app) {
    if (!app.lastUsed) return QStringLiteral("Never / unknown");
    return Fmt::relativeDate(QDateTime::fromSecsSinceEpoch(*app.lastUsed));
}

QString AppsRows::uninstallLabel(const InstalledApp& app, qint64 chosenLeftovers) {
    // An unknown size counts as 0: a size of -1 with 5000 bytes of leftovers is shown as 5000, not
    // 4999.
    return QStringLiteral("Uninstall (%1)…")
        .arg(Fmt::bytes(double(std::max<qint64>(app.size, 0) + chosenLeftovers), 1));
}

QString AppsRows::confirmTitle(const InstalledApp& app) {
    return "Uninstall " + app.name + "?";
}

// With an empty ownerDetail and no leftovers the text says "put it back"; with two leftovers the
// app goes along with them, so "put them back" stays. With an ownerDetail, a single leftover takes
// "it".
QString AppsRows::confirmDetail(const QString& ownerDetail, int chosenLeftovers) {
    // What goes to the Trash is "it" when it is one thing: the app alone, or one leftover.
    const auto moved = [](QString what, bool one) {
        QString text = what + kMoved;
        if (one) text.replace(QLatin1String("put them back"), QLatin1String("put it back"));
        return text;
    };
    if (ownerDetail.isEmpty())
        return moved("The app" + (chosenLeftovers > 0 ? " and " + items(chosenLeftovers) : QString()),
                     chosenLeftovers <= 0);
    // Nothing goes to the Trash in this case, so the package manager's sentence stands alone.
    if (chosenLeftovers <= 0) return ownerDetail;
    // The package manager removes the app; only the leftovers go to the Trash.
    return ownerDetail + " The " + moved(items(chosenLeftovers), chosenLeftovers == 1);
}

QString AppsRows::failure(const InstalledApp& app) {
    if (app.owner == InstalledApp::Owner::user)
        return "Couldn't move " + app.name + " to the Trash. It may be protected by the system.";
    return "Couldn't remove " + app.name + ".";
}

QString AppsRows::shortPath(const QString& path, const QString& home) {
    // Replacing an empty or "/" home would put "~" in the wrong places, so the path stays as it
    // is.
    if (home.isEmpty() || home == QLatin1String("/")) return path;
    QString p = path;
    return p.replace(home, QStringLiteral("~"));
}
