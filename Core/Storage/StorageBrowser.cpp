/*
 * Moves the browser from one location to another and loads the entries of each off the main
 * thread. show records a location in the history and hands it to apply, while goBack and goForward
 * only move the history index before calling apply. apply empties the old state, takes a new
 * generation number and starts a pool worker, whose result is posted back to the main thread and
 * published only if that number is still current. The cancel flag and the generation counter are
 * shared with the workers, so a walk can be stopped or outdated at any moment. Moves to the Trash
 * and restores reported by the shared StorageActions change the loaded list as well.
 */
#include "Core/Storage/StorageBrowser.h"

#include "Core/Storage/StorageActions.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Storage/BrowserEntryModel.h"
#include "Core/Storage/BrowserLoad.h"
#include "Core/Storage/StorageBrowserStartup.h"
#include "Platform/Desktop/FileManager.h"
#include "Platform/Desktop/HomePlaces.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QThreadPool>
#include <cstdio>

// One shared object, handed out for writing. An engine takes its own copy when it is constructed,
// so a change made here reaches only the engines created afterwards.
StorageBrowser::Options& StorageBrowser::defaultOptions() {
    static Options o;
    return o;
}

StorageBrowser::StorageBrowser(QObject* parent) : StorageBrowser(defaultOptions(), parent) {}

StorageBrowser::StorageBrowser(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // Set directly instead of through show, so the history stays empty with its index at -1 and
    // nothing is loaded until the first show.
    m_location = BrowserLocation::ofFolder(home());
    m_model = new BrowserEntryModel(*this, this);
    // The summary text is built from the visible list, the loading flag and the counts, so a
    // change in one of them makes it stale.
    for (auto signal :
         {&StorageBrowser::visibleChanged, &StorageBrowser::loadingChanged, &StorageBrowser::countsChanged})
        connect(this, signal, this, &StorageBrowser::summaryChanged);
    // Queued from a mover's thread: the list follows every move to the Trash and every restore.
    connect(&StorageActions::shared(), &StorageActions::trashed, this, &StorageBrowser::dropEntries);
    connect(&StorageActions::shared(), &StorageActions::restored, this, &StorageBrowser::takeBack);
    connect(&StorageActions::shared(), &StorageActions::emptied, this, &StorageBrowser::dropDeleted);
}

StorageBrowser::~StorageBrowser() {
    // A search still running has nobody to publish to.
    setCancelFlag(true);
    // Either sign ends a walk at its next call of stop. The counter itself lives on in the copies
    // of the shared pointer the workers hold.
    ++*m_generation;
}

QAbstractItemModel* StorageBrowser::visibleModel() const {
    return m_model;
}

QString StorageBrowser::home() const {
    return m_options.home.isEmpty() ? Platform::homeFolder() : m_options.home;
}

QVariant StorageBrowser::argument(const QString& key) const {
    return m_options.argument ? m_options.argument(key) : Settings::shared().argument(key);
}

bool StorageBrowser::applyDebugFlags() {
    return StorageBrowserStartup::apply(*this);
}

std::optional<StorageFilterSpec> StorageBrowser::parseSpec(const QString& text) {
    return StorageBrowserStartup::parseSpec(text);
}

QString StorageBrowser::abbrev(const QString& path) {
    const QString home = Platform::homeFolder();
    if (path == home) return QStringLiteral("~");
    // The slash keeps a sibling with the same beginning apart: with the home /home/u, /home/u/docs
    // becomes ~/docs but /home/u2/docs stays as it is.
    if (path.startsWith(home + QLatin1Char('/'))) return QLatin1Char('~') + path.mid(home.size());
    return path;
}

void StorageBrowser::setActive(bool active) {
    m_active = active;
    emit isActiveChanged();
}

void StorageBrowser::setOriginLabel(const QString& label) {
    m_originLabel = label;
    emit originLabelChanged();
}

void StorageBrowser::show(const BrowserLocation& location, const QString& title) {
    const bool first = m_history.isEmpty();
    // With A, B, C in the history and the index at B, showing D leaves A, B, D and the index at 2.
    // In an empty history the index is -1, so nothing is erased.
    m_history.erase(m_history.begin() + (m_historyIndex + 1), m_history.end());
    m_history.append(location);
    m_historyIndex = int(m_history.size()) - 1;
    // Only the first location picks a sort: names ascending for a folder, largest first for
    // results and searches. Later ones keep the sort in use.
    if (first) {
        if (location.kind == BrowserLocation::folder)
            setSort(BrowserSort::name, true);
        else
            setSort(BrowserSort::size, false);
    }
    if (!title.isEmpty()) setOriginLabel(title);
    setActive(true);
    // Comes after the history is updated, because apply emits locationChanged, which is also the
    // notification for canGoBack, canGoForward and historyCount.
    apply(location);
}

void StorageBrowser::showFolder(const QUrl& folder, const QString& title) {
    BrowserLocation l;
    l.root = folder;
    show(l, title);
}

void StorageBrowser::openResults(const QStringList& paths, const QString& title, const QString& highlight,
                                 const QUrl& root) {
    BrowserLocation l;
    l.kind = BrowserLocation::results;
    l.title = title;
    l.paths = paths;
    l.highlight = highlight;
    if (!root.isEmpty()) {
        l.root = root;
    } else if (!paths.isEmpty()) {
        // "/data/a.txt" gives "/data"; "/a.txt" gives an empty string, which stands for the root
        // folder.
        const QString folder = paths.first().section(QLatin1Char('/'), 0, -2);
        l.root = QUrl::fromLocalFile(folder.isEmpty() ? QStringLiteral("/") : folder);
    } else {
        l.root = m_location.root;
    }
    show(l);
}

void StorageBrowser::setLoading(bool loading) {
    m_loading = loading;
    emit loadingChanged();
}

void StorageBrowser::setEntries(QList<BrowserEntry> entries) {
    m_entries = std::move(entries);
    // Replaces the running count a search reported with the number of entries really held.
    m_matchCount = int(m_entries.size());
    emit entriesChanged();
    dropVisible();
}

void StorageBrowser::apply(const BrowserLocation& location) {
    m_location = location;
    setCancelFlag(true);
    // A load begun as generation 4 finds 5 here and drops its result, so a slow folder can't
    // overwrite the place opened after it.
    const int g = ++*m_generation;
    m_entries.clear();
    m_selection.clear();
    m_refused = 0;
    m_truncated = false;
    m_query.clear();
    m_scanned = 0;
    m_matchCount = 0;
    emit locationChanged();
    emit entriesChanged();
    emit filtersChanged();
    emit countsChanged();
    emit selectionChanged();
    dropVisible();
    setLoading(true);

    // Workers carry this pointer along but look at it only inside the lambdas posted to the main
    // thread. current holds its own reference to the counter, so it can be called from a worker
    // even after the engine is gone.
    QPointer<StorageBrowser> self(this);
    auto current = [gen = m_generation, g] { return gen->load() == g; };
    const QString root = location.root.toLocalFile();
    switch (location.kind) {
    case BrowserLocation::folder:
        QThreadPool::globalInstance()->start([self, current, root] {
            QList<BrowserEntry> list = BrowserLoad::listDirectory(root);
            SerialQueue::onMain([self, current, list = std::move(list)]() mutable {
                if (!self || !current()) return;
                self->setEntries(std::move(list));
                self->setLoading(false);
                emit self->countsChanged();
            });
        });
        break;
    case BrowserLocation::results:
        QThreadPool::globalInstance()->start([self, current, paths = location.paths] {
            QList<BrowserEntry> list;
            int refused = 0;
            for (const QString& p : paths) {
                if (auto e = BrowserEntry::stat(p))
                    list.append(std::move(*e));
                else
                    ++refused;
            }
            SerialQueue::onMain([self, current, refused, list = std::move(list)]() mutable {
                if (!self || !current()) return;
                self->m_refused = refused;
                self->setEntries(std::move(list));
                self->setLoading(false);
                emit self->countsChanged();
            });
        });
        break;
    case BrowserLocation::search: {
        // The flag was raised above to stop the previous walk and must be lowered before the new
        // one starts. A previous walk that missed it still stops, because its generation is
        // outdated.
        setCancelFlag(false);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        auto stop = [self, current, cancel = m_cancel](qint64 scanned, qint64 matched) {
            if (cancel->load() || !current()) return true;
            SerialQueue::onMain([self, current, scanned, matched] {
                if (!self || !current()) return;
                self->m_scanned = scanned;
                self->m_matchCount = int(matched);
                emit self->countsChanged();
            });
            return false;
        };
        QThreadPool::globalInstance()->start(
            [self, current, stop, root, spec = location.spec, limit = m_options.matchLimit, now] {
                // cancelSearch raises the flag without a new generation, so what a cancelled walk
                // returns is still published and the loading state ends.
                BrowserLoad::WalkResult r = BrowserLoad::walk(root, spec, limit, now, stop);
                SerialQueue::onMain([self, current, r = std::move(r)]() mutable {
                    if (!self || !current()) return;
                    self->m_truncated = r.truncated;
                    self->m_scanned = r.scanned;
                    self->setEntries(std::move(r.matches));
                    self->setLoading(false);
                    emit self->countsChanged();
                });
            });
        break;
    }
    }
}

void StorageBrowser::goBack() {
    // Covers both the oldest location, index 0, and an empty history, index -1.
    if (m_historyIndex < 1) return;
    --m_historyIndex;
    apply(m_history.at(m_historyIndex));
}

void StorageBrowser::goForward() {
    if (m_historyIndex + 1 >= m_history.size()) return;
    ++m_historyIndex;
    apply(m_history.at(m_historyIndex));
}

void StorageBrowser::up() {
    const QString root = m_location.root.toLocalFile();
    // "/data/x" gives "/data", and "/data" gives an empty string that becomes "/". At "/" the
    // parent equals the root, so nothing happens.
    QString parent = root.section(QLatin1Char('/'), 0, -2);
    if (parent.isEmpty()) parent = QStringLiteral("/");
    if (parent == root || root.isEmpty()) return;
    show(BrowserLocation::ofFolder(parent, root));
}

// Location, history and entries are kept. The generation doesn't change either, so a folder or
// result load under way still completes.
void StorageBrowser::deactivate() {
    setCancelFlag(true);
    setActive(false);
    setOriginLabel({});
}
