/*
 * Turns start-up arguments into calls on a StorageBrowser, in two stages. applyKeys runs at once:
 * it shows the location, then sets the sort and the filters, and keeps the select and action
 * values in members. runDelayedWork runs later from a timer, once loading has ended or the wait
 * has run out, because selecting and acting need the listed entries. The helper is a child object
 * of the browser and is found again through its child list, so repeated calls share those members.
 */
#include "Core/Storage/StorageBrowserStartup.h"

#include "Core/Base/Settings.h"
#include "Core/Storage/ScanStats.h"
#include "Core/Storage/StorageBrowser.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {
// Expands only "~" alone or a leading "~/". mid(1) keeps the slash, so "~/Docs" becomes the home
// path followed by "/Docs", while "~bob/x" comes back unchanged.
QString expandHome(QString path, const QString& home) {
    if (path == QLatin1String("~")) return home;
    if (path.startsWith(QLatin1String("~/"))) return home + path.mid(1);
    return path;
}

// Spaces around the number are accepted, so " 3 " gives 3. Empty text, "3x" or a number too large
// for int gives nullopt, which the caller treats like a key that was not given.
std::optional<int> integer(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QString> text(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return Settings::toText(v);
}

void printLine(const std::function<void(const QString&)>& print, const QString& line) {
    if (print) {
        print(line);
        return;
    }
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Standard output to a pipe or a file is buffered in blocks, so without the flush a reader
    // would see the lines late.
    std::fflush(stdout);
}

QString boolText(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

StorageBrowserStartup::StorageBrowserStartup(StorageBrowser& browser)
    : QObject(&browser), m_browser(browser) {}

StorageBrowserStartup& StorageBrowserStartup::of(StorageBrowser& browser) {
    if (auto* found = browser.findChild<StorageBrowserStartup*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    // Not a leak: the constructor passes the browser as QObject parent, which deletes the helper
    // and lets the next call find it.
    return *new StorageBrowserStartup(browser);
}

bool StorageBrowserStartup::apply(StorageBrowser& browser) {
    return of(browser).applyKeys();
}

std::optional<StorageFilterSpec> StorageBrowserStartup::parseSpec(const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    QStringList pieces;
    if (eq < 0) {
        pieces << text;
    } else {
        // Only the first '=' splits, so "ext=a=b" has the value "a=b".
        pieces << text.left(eq) << text.mid(eq + 1);
    }
    // Dropping empty pieces makes "ext=" and "=txt" one piece long, so they miss the field branch
    // below and end as nullopt.
    pieces.removeAll(QString());
    if (pieces.size() == 2) {
        const QString field = pieces[0].toLower();
        const QString value = pieces[1];
        if (field == QLatin1String("ext")) return StorageFilterSpec::ofExt(value.toLower());
        if (field == QLatin1String("cat")) {
            for (FileCategory c : FileCategories::allCases())
                if (FileCategories::rawValue(c).compare(value, Qt::CaseInsensitive) == 0)
                    return StorageFilterSpec::ofCategory(c);
            return std::nullopt;
        }
        if (field == QLatin1String("month")) {
            // The missing day defaults to the 1st, so "2024-05" becomes 1 May 2024 and the spec
            // gets the local start of that day in seconds.
            const QDate d = QLocale().toDate(value, QStringLiteral("yyyy-MM"));
            if (!d.isValid()) return std::nullopt;
            return StorageFilterSpec::ofMonth(d.startOfDay().toSecsSinceEpoch());
        }
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok) return std::nullopt;
        if (field == QLatin1String("age")) return StorageFilterSpec::ofAge(n);
        if (field == QLatin1String("access")) return StorageFilterSpec::ofAccessed(n);
        if (field == QLatin1String("size")) return StorageFilterSpec::ofSize(n);
        return std::nullopt;
    }
    // The test on eq keeps "=forgotten" out, which is also down to one piece by now. Unlike the
    // field names, this word must match in case.
    if (pieces.size() == 1 && eq < 0 && text == QLatin1String("forgotten"))
        return StorageFilterSpec::ofForgotten();
    return std::nullopt;
}

bool StorageBrowserStartup::applyKeys() {
    StorageBrowser& b = m_browser;
    const auto folder = text(b.argument(QLatin1String(SettingKey::browserFolder)));
    const auto search = text(b.argument(QLatin1String(SettingKey::browserSearch)));
    const auto root = text(b.argument(QLatin1String(SettingKey::browserRoot)));
    const auto sort = text(b.argument(QLatin1String(SettingKey::browserSort)));
    const auto chips = text(b.argument(QLatin1String(SettingKey::browserChip)));
    const auto selectText = text(b.argument(QLatin1String(SettingKey::browserSelect)));
    const auto select = selectText ? integer(*selectText) : std::nullopt;
    const auto action = text(b.argument(QLatin1String(SettingKey::browserAction)));

    bool shown = false;
    // A folder wins over a search when both are given, and the root matters only to the search,
    // with home as its default. A search that does not parse shows nothing and does not count as a
    // key at the end.
    if (folder) {
        b.show(BrowserLocation::ofFolder(expandHome(*folder, b.home())));
        shown = true;
    } else if (search) {
        if (auto spec = parseSpec(*search)) {
            b.show(BrowserLocation::ofSearch(
                QUrl::fromLocalFile(expandHome(root.value_or(b.home()), b.home())), *spec));
            shown = true;
        }
    }
    if (sort) {
        // A name that matches no sort leaves the current one in place, but the key still counts as
        // given for the return value.
        for (BrowserSort k : {BrowserSort::name, BrowserSort::kind, BrowserSort::size, BrowserSort::modified,
                              BrowserSort::accessed})
            if (BrowserSorts::rawValue(k).compare(*sort, Qt::CaseInsensitive) == 0)
                b.setSort(k, BrowserSorts::defaultAscending(k));
    }
    if (chips) {
        // Each piece is tried as an extension, a category, an age label and then a size label, and
        // the first match wins. It is added to a copy of the current filter, so ".TXT,.pdf" adds
        // both "txt" and "pdf" to what was there.
        for (QString piece : chips->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            piece = piece.trimmed();
            if (piece.isEmpty()) continue;
            if (piece.startsWith(QLatin1Char('.'))) {
                b.setExtFilter(QSet<QString>(b.extFilter()) << piece.mid(1).toLower());
                continue;
            }
            bool used = false;
            for (FileCategory c : FileCategories::allCases())
                if (!used && FileCategories::rawValue(c).compare(piece, Qt::CaseInsensitive) == 0) {
                    b.setTypeFilter(QSet<FileCategory>(b.typeFilter()) << c);
                    used = true;
                }
            // Labels must match exactly, whereas categories ignore case. Testing used in the loop
            // condition skips both label loops once a piece has been placed.
            for (int i = 0; !used && i < ScanStats::kBuckets; ++i)
                if (ScanStats::ageLabels().at(i) == piece) {
                    b.setAgeFilter(QSet<int>(b.ageFilter()) << i);
                    used = true;
                }
            for (int i = 0; !used && i < ScanStats::kBuckets; ++i)
                if (ScanStats::sizeLabels().at(i) == piece) {
                    b.setSizeFilter(QSet<int>(b.sizeFilter()) << i);
                    used = true;
                }
        }
    }
    const bool navTest = Settings::toBool(b.argument(QLatin1String(SettingKey::browserNavTest)));
    if (!shown && !sort && !chips && !select && !action && !navTest) return false;

    // Both are assigned even when empty, so a later call with only a sort key clears a selection
    // or action kept from an earlier one.
    m_select = select;
    m_action = action;
    if (!b.loading()) {
        QTimer::singleShot(0, this, [this] { runDelayedWork(); });
    } else {
        // The counter is shared with the lambda because it has to outlive this function.
        auto polls = std::make_shared<int>(0);
        auto* timer = new QTimer(this);
        timer->setInterval(400);
        connect(timer, &QTimer::timeout, this, [this, timer, polls] {
            ++*polls;
            // Ticks come every 400 ms, so a load that never ends is waited for about 12 seconds:
            // the 30th tick goes on regardless.
            if (m_browser.loading() && *polls < 30) return;
            // The timer is emitting this very signal, so it must not be deleted directly. It is
            // stopped before the work starts so that no further tick can start the work twice.
            timer->deleteLater();
            timer->stop();
            runDelayedWork();
        });
        timer->start();
    }
    return true;
}

void StorageBrowserStartup::runDelayedWork() {
    StorageBrowser& b = m_browser;
    const auto print = b.options().print;
    if (Settings::toBool(b.argument(QLatin1String(SettingKey::browserNavTest)))) {
        printLine(print, QStringLiteral("nav: start=") + b.locationTitle() + QStringLiteral(" entries=") +
                             QString::number(b.entries().size()) + QStringLiteral(" back=") +
                             boolText(b.canGoBack()));
        for (const BrowserEntry& e : b.entries()) {
            if (!e.isDirectory) continue;
            b.show(BrowserLocation::ofFolder(e.path));
            printLine(print, QStringLiteral("nav: opened=") + b.locationTitle() + QStringLiteral(" back=") +
                                 boolText(b.canGoBack()));
            // Only the first folder is opened. Leaving here also means the loop does not step on
            // after show(), which may change the entries it walks.
            break;
        }
        b.goBack();
        printLine(print, QStringLiteral("nav: after back=") + b.locationTitle() +
                             QStringLiteral(" forward=") + boolText(b.canGoForward()));
        b.goForward();
        printLine(print, QStringLiteral("nav: after forward=") + b.locationTitle());
    }
    if (m_select) {
        QSet<QString> s;
        const std::vector<int>& v = b.visibleIndexes();
        // Takes rows from the top of the visible list, whose values are positions in entries().
        // With 5 asked for and 3 visible, 3 are selected; zero or less sets an empty selection.
        for (int k = 0; k < *m_select && k < int(v.size()); ++k)
            s.insert(b.entries().at(v[size_t(k)]).path);
        b.setSelection(s);
    }
    if (!m_action) return;
    QStringList targets = b.selectionList();
    // With nothing selected, the first visible row stands in as the target.
    if (targets.isEmpty() && !b.visibleIndexes().empty())
        targets << b.entries().at(b.visibleIndexes().front()).path;
    const QString action = *m_action;
    if (action == QLatin1String("quicklook")) {
        const bool ready = !targets.isEmpty() && b.options().quickLook && b.options().quickLook(targets);
        printLine(print, QStringLiteral("browserAction: quick look panel=") + boolText(ready) +
                             QStringLiteral(" items=") + QString::number(targets.size()));
    } else if (action == QLatin1String("trash")) {
        // Moving files away is never a side effect of a start-up key alone: it needs a folder or
        // search given with it and an explicit selection, and it asks like the button does.
        const bool gated = (b.argument(QLatin1String(SettingKey::browserFolder)).isValid() ||
                            b.argument(QLatin1String(SettingKey::browserRoot)).isValid()) &&
                           m_select && *m_select >= 1;
        // An empty list makes moveToTrash return before it looks at confirm, so an ungated request
        // moves nothing and reports 0 of 0. Targets that remain go with confirm set to true.
        if (!gated) targets.clear();
        const int count = int(targets.size());
        // The callback may run long after this function has returned, when the prompt is answered
        // and the move is done, so it holds its own copies of print and count.
        b.moveToTrash(targets, gated, [print, count](const QStringList& moved) {
            printLine(print, QStringLiteral("browserAction: trashed ") + QString::number(moved.size()) +
                                 QStringLiteral(" of ") + QString::number(count) + QStringLiteral(" → ") +
                                 moved.join(QStringLiteral(", ")));
        });
    } else if (action == QLatin1String("open")) {
        b.openPaths(targets);
    }
}
