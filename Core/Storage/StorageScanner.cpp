/*
 * Scans a folder on a serial queue, then keeps the tree and its statistics in step as files are
 * trashed, restored or deleted. scan() queues the walk, which posts its result back to complete()
 * on the scanner's own thread. Later changes arrive as paths, are looked up in the tree and pass
 * through takeOut() or restorePaths(). takeOut() records what left the lists under the node's
 * index and restorePaths() consumes those records. publishRemoval() has to follow each batch that
 * changed something, as it purges the lists and notifies the views.
 */
#include "Core/Storage/StorageScanner.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Base/SteadyClock.h"
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageWalk.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/ContentFile.h"
#include "Platform/Kernel/FolderReader.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>

namespace {
// Looks at direct entries only and stops at the first file. A folder that cannot be opened counts
// as holding none, and an entry whose status is unknown is passed over.
bool holdsFiles(const std::string& folder) {
    Platform::FolderReader reader;
    if (!reader.open(folder)) return false;
    const char* name = nullptr;
    Platform::EntryStatus st;
    bool known = false;
    while (reader.next(name, st, known))
        if (known && st.kind == Platform::EntryStatus::file) return true;
    return false;
}
} // namespace

StorageScanner& StorageScanner::shared() {
    // Allocated on first use and never deleted, so its destructor does not run among those of
    // other statics at exit.
    static StorageScanner* scanner = new StorageScanner(Options{});
    return *scanner;
}

StorageScanner::StorageScanner(Options options, QObject* parent)
    : QObject(parent), m_options(options), m_queue(std::make_unique<SerialQueue>("rurodida.storage")) {
    // Queued from a mover's worker thread, direct from the main thread: the tree changes here only.
    connect(&StorageActions::shared(), &StorageActions::trashedFiles, this,
            [this](const QStringList& paths, const QList<qint64>& bytes) { removePaths(paths, bytes); });
    connect(&StorageActions::shared(), &StorageActions::restored, this, &StorageScanner::restorePaths);
    connect(&StorageActions::shared(), &StorageActions::emptied, this, &StorageScanner::dropGone);
}

StorageScanner::~StorageScanner() {
    // The walk sees this at its next entry; the queue then waits for it to return.
    cancel();
    // The walk reads m_cancel through a pointer and posts calls to this object, so the queue has
    // to end while both still exist.
    m_queue.reset();
}

QString StorageScanner::cleanScanPath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

std::vector<std::string> StorageScanner::excludedPaths(const QStringList& entries) {
    std::vector<std::string> out;
    for (QString e : entries) {
        // mid(1) keeps the slash: with the home "/home/me", "~/Videos" becomes "/home/me/Videos".
        // A form such as "~other/x" is not expanded and is dropped by the next test as not
        // absolute.
        if (e == "~" || e.startsWith("~/")) e = Platform::homeFolder() + e.mid(1);
        if (!QDir::isAbsolutePath(e)) continue;
        const QByteArray bytes = FileName::toBytes(QDir::cleanPath(e));
        out.emplace_back(bytes.constData(), size_t(bytes.size()));
    }
    return out;
}

void StorageScanner::setFocus(const FileNode& node) {
    m_focus = node;
    emit focusChanged();
}

void StorageScanner::setState(State s) {
    m_state = s;
    emit stateChanged();
}

std::optional<QUrl> StorageScanner::displayRoot() const {
    // Set as soon as a scan starts, so during a scan it names the new folder while the root still
    // belongs to the previous result.
    if (!m_scannedURL.isEmpty()) return m_scannedURL;
    if (m_root.isValid()) return QUrl::fromLocalFile(m_root.name());
    return std::nullopt;
}

void StorageScanner::scan(const QString& rawPath) {
    const QString path = cleanScanPath(rawPath);
    // A flag left up by an earlier cancel would stop the new walk at once, so it is lowered before
    // anything is queued.
    m_cancel.store(false, std::memory_order_relaxed);
    setState(scanning);
    m_progressFiles = 0;
    emit progressFilesChanged();
    m_progressBytes = 0;
    emit progressBytesChanged();
    m_scannedURL = QUrl::fromLocalFile(path);
    emit scannedURLChanged();
    // Taken before the walk is queued, so time spent waiting in the queue counts towards the
    // duration.
    const double started = SteadyClock::seconds();

    Settings& settings = m_options.settings ? *m_options.settings : Settings::shared();
    StorageWalkOptions o;
    const QByteArray bytes = FileName::toBytes(path);
    o.path.assign(bytes.constData(), size_t(bytes.size()));
    o.minBytes = SizeTreeBuilder::minimumBytes(settings.integer(SettingKey::storageMinFileKB));
    // Only folders below the root are looked up, so the scanned folder itself is never excluded.
    o.excluded = excludedPaths(settings.stringList(SettingKey::storageExcluded));
    o.now = QDateTime::currentSecsSinceEpoch();
    o.threads = m_options.threads;
    o.cancel = &m_cancel;
    o.progressInterval = m_options.progressInterval;
    // Called from the walk, so it touches no member itself: it copies the values and posts them to
    // the scanner's thread.
    o.progress = [this](const std::string& p, int64_t files, int64_t total) {
        const QString text = FileName::fromBytes(QByteArray(p.data(), qsizetype(p.size())));
        QMetaObject::invokeMethod(
            this,
            [this, text, files, total] {
                // A report delivered when no scan is running is dropped and cannot change the
                // figures of a finished one.
                if (m_state != scanning) return;
                m_progressPath = text;
                emit progressPathChanged();
                m_progressFiles = files;
                emit progressFilesChanged();
                m_progressBytes = total;
                emit progressBytesChanged();
            },
            Qt::QueuedConnection);
    };
    // The options are captured by value because scan() returns before the walk begins. Tree and
    // statistics travel back in shared pointers, so copying the posted call does not copy them.
    m_queue->async([this, o, started, path] {
        SizeTreeBuilder::Result r = walkStorage(o);
        auto tree = std::move(r.tree);
        auto stats = std::make_shared<ScanStats>(std::move(r.stats));
        QMetaObject::invokeMethod(
            this, [this, started, path, tree, stats] { complete(started, path, tree, *stats); },
            Qt::QueuedConnection);
    });
}

void StorageScanner::complete(double started, const QString& path, const std::shared_ptr<FileTree>& tree,
                              const ScanStats& stats) {
    m_duration = SteadyClock::seconds() - started;
    emit durationChanged();
    // A cancelled scan changes only the duration and the state; the tree, statistics and focus of
    // the scan before stay. A cancel that comes after the walk has ended but before this call
    // still counts.
    if (m_cancel.load(std::memory_order_relaxed)) {
        setState(cancelled);
        return;
    }
    m_tree = tree;
    // These records are keyed by node index, which has a meaning only within one tree, so they
    // must not outlive the old one.
    m_removedLists.clear();
    m_removedCandidates.clear();
    m_forgottenIds.clear();
    // Remembered apart from the list, because publishRemoval() purges removed nodes from it and a
    // restore must still know which files belonged there.
    for (const FileNode& n : stats.forgotten)
        m_forgottenIds.insert(n.index());
    m_root = FileNode(tree, tree->root());
    emit rootChanged();
    m_stats = stats;
    emit statsChanged();
    setFocus(m_root);
    // Set after the root, statistics and focus, so whoever reacts to the state finds the complete
    // result.
    setState(done);
    (m_options.growth ? *m_options.growth : ScanGrowth::shared()).update(m_root, path);
}

void StorageScanner::remove(const FileNode& node) {
    if (takeOut(node)) publishRemoval();
}

// Each path is handled either as a node of its own or as a small file counted in its folder's
// bucket. Views are notified once after the whole batch, and not at all when nothing matched.
void StorageScanner::removePaths(const QStringList& paths, const QList<qint64>& fileBytes) {
    if (!m_tree) return;
    bool any = false;
    const std::string top = m_root.isValid() ? m_tree->pathBytes(m_root.index()) : std::string();
    for (qsizetype k = 0; k < paths.size(); ++k) {
        const QByteArray bytes = FileName::toBytes(QDir::cleanPath(paths[k]));
        const std::string_view path(bytes.constData(), size_t(bytes.size()));
        const uint32_t i = m_tree->find(path);
        if (i != FileTree::kNone) {
            // The |= runs takeOut() for every node; a short-circuiting || would skip it once one
            // had succeeded.
            any |= takeOut(FileNode(m_tree, i));
            continue;
        }
        m_tree->forgetName(path);
        // A small file is no node of its own: its folder's small files lose it.
        const qint64 size = k < fileBytes.size() ? fileBytes[k] : -1;
        const size_t slash = path.rfind('/');
        // Without a known size there is nothing to subtract from a bucket.
        if (size < 0 || slash == std::string_view::npos) continue;
        // "/home/a.txt" gives "/home", while "/a.txt" keeps its slash and gives "/".
        const std::string_view up = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
        const uint32_t folder = up == top ? m_root.index() : m_tree->find(up);
        if (folder == FileTree::kNone || !m_tree->isLive(folder)) continue;
        const std::string_view name = path.substr(slash + 1);
        const FileCategory kind = FileCategories::ofName(name);
        const FileNode holder(m_tree, folder);
        for (const FileNode& c : holder.children()) {
            if (!c.isSmallFilesBucket() || c.size() < size) continue;
            const FileTree::Kinds& kinds = m_tree->smallKinds(c.index());
            // The bucket must hold at least this many bytes of the file's kind, or its sums would
            // fall below zero. A 12 KB file is skipped when its kind has only 8 KB there, even in
            // a bucket of 40 KB.
            if (std::none_of(kinds.begin(), kinds.end(), [&](const FileTree::KindSum& s) {
                    return s.category == kind && s.size >= size;
                }))
                continue;
            m_tree->dropSmallFile(c.index(), size, kind);
            m_stats.totalSize -= size;
            m_stats.fileCount -= 1;
            countFile(name, -size, -1);
            any = true;
            // One file leaves one bucket, so the totals are lowered once.
            break;
        }
    }
    if (any) publishRemoval();
}

// Adds the signed amounts to the file's kind and to its extension; negative values take a file
// out. Names without an extension share the key "(none)".
void StorageScanner::countFile(std::string_view name, qint64 size, qint64 files) {
    const auto apply = [&](ScanStats::Sum& sum) {
        sum.size += size;
        sum.count += files;
    };
    const FileCategory kind = FileCategories::ofName(name);
    apply(m_stats.categories[kind]);
    // The lookup above creates a missing entry, and an entry without files must not stay in the
    // map.
    if (m_stats.categories[kind].count <= 0) m_stats.categories.remove(kind);
    const std::string ext = FileCategories::extensionOf(name);
    const QString key = ext.empty() ? QStringLiteral("(none)") : FileName::fromBytes(ext);
    apply(m_stats.extensions[key]);
    if (m_stats.extensions[key].count <= 0) m_stats.extensions.remove(key);
}

// Walks the subtree with its own stack, so deep folders do not use up the call stack. A sign of 1
// adds and -1 subtracts. takeOut() calls it before the node is removed and restorePaths() after it
// is back, so the subtree is live both times.
void StorageScanner::countKinds(const FileNode& node, int sign) {
    std::vector<FileNode> todo{node};
    while (!todo.empty()) {
        const FileNode n = todo.back();
        todo.pop_back();
        // A folder adds nothing itself, since its size is already that of its children.
        if (n.isDirectory()) {
            for (const FileNode& c : n.children())
                todo.push_back(c);
        } else if (n.isSmallFilesBucket()) {
            // Their extensions are not kept one by one; their kinds are.
            for (const FileTree::KindSum& k : m_tree->smallKinds(n.index())) {
                ScanStats::Sum& sum = m_stats.categories[k.category];
                sum.size += sign * k.size;
                sum.count += sign * qint64(k.count);
                if (sum.count <= 0) m_stats.categories.remove(k.category);
            }
        } else if (n.fileCount() > 0) {
            countFile(m_tree->nameBytes(n.index()), sign * n.size(), sign * n.fileCount());
        }
    }
}

void StorageScanner::dropCandidates(const FileNode& node) {
    const QString path = node.path();
    // The added slash keeps siblings out: "/a/foo" covers "/a/foo/x" but not "/a/foobar".
    const auto inside = [&](const QString& p) { return p == path || p.startsWith(path + '/'); };
    QList<std::pair<qint64, QString>>& gone = m_removedCandidates[node.index()];
    // Groups that shrink below two paths stay for now, because takeOut() may still add a remaining
    // hard link to them before it prunes.
    for (auto it = m_stats.sizeGroups.begin(); it != m_stats.sizeGroups.end(); ++it)
        it.value().removeIf([&](const QString& p) {
            if (!inside(p)) return false;
            gone.append({it.key(), p});
            return true;
        });
}

void StorageScanner::dropGone(const QString& folder) {
    if (!m_tree || !m_root.isValid()) return;
    const QByteArray bytes = FileName::toBytes(QDir::cleanPath(folder));
    const std::string_view path(bytes.constData(), size_t(bytes.size()));
    // The folder itself, or the root when the scan lies inside it.
    const std::string top = m_tree->pathBytes(m_root.index());
    uint32_t start = m_tree->find(path);
    // The emptied folder may lie above the scan: for "/home" and a root of "/home/me" the walk
    // starts at the root. The test for a slash at that position keeps "/home/m" from matching.
    if (start == FileTree::kNone &&
        (path == top || (top.size() > path.size() && top.starts_with(path) && top[path.size()] == '/')))
        start = m_root.index();
    if (start == FileTree::kNone) return;
    bool any = false;
    std::vector<uint32_t> todo{start};
    while (!todo.empty()) {
        const uint32_t at = todo.back();
        todo.pop_back();
        const FileNode folderNode(m_tree, at);
        for (const FileNode& child : folderNode.children()) {
            // The small files are not known one by one: they went when none is left.
            if (child.isSmallFilesBucket()) {
                if (!holdsFiles(m_tree->pathBytes(at))) any |= takeOut(child);
                continue;
            }
            // A missing child leaves with everything below it and is not entered; a folder still
            // on the disk is queued so that its own contents are checked.
            if (!Platform::existsNoFollow(m_tree->pathBytes(child.index())))
                any |= takeOut(child);
            else if (child.isDirectory())
                todo.push_back(child.index());
        }
    }
    if (any) publishRemoval();
}

// Mirrors takeOut(): totals, kinds, same-size candidates and lists take back what was recorded
// under the node's index. Paths that match no removed node are skipped.
void StorageScanner::restorePaths(const QStringList& paths) {
    if (!m_tree) return;
    bool any = false;
    for (const QString& p : paths) {
        const QByteArray bytes = FileName::toBytes(QDir::cleanPath(p));
        const uint32_t i = m_tree->findRemoved(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (i == FileTree::kNone || !m_tree->restore(i)) continue;
        const FileNode node(m_tree, i);
        m_stats.totalSize += node.size();
        m_stats.fileCount += node.fileCount();
        countKinds(node, 1);
        // take() also deletes the record, so it cannot be applied twice. The [] below brings back
        // a size group that takeOut() had erased, and contains() prevents a path from being listed
        // twice.
        for (const auto& [size, path] : m_removedCandidates.take(i))
            if (!m_stats.sizeGroups[size].contains(path)) m_stats.sizeGroups[size].append(path);
        const std::vector<uint32_t> inside = m_removedLists.take(i);
        for (uint32_t n : inside) {
            const FileNode back(m_tree, n);
            // A file whose size went to another name meanwhile is listed there.
            if (back.isDirectory() || back.size() <= 0 || !m_tree->isLive(n)) continue;
            addToLists(back, m_stats.largest, 200);
            // Only files that were in the forgotten list after the scan return to it, and that
            // list has no limit.
            if (m_forgottenIds.contains(n)) addToLists(back, m_stats.forgotten, -1);
        }
        any = true;
    }
    if (any) publishRemoval();
}

// Keeps the list sorted: a 5 added to 9, 5, 2 lands just before the 2. In a full list, a node no
// larger than the last entry is refused, and a larger one pushes the last entry out.
void StorageScanner::addToLists(const FileNode& node, QList<FileNode>& list, qsizetype limit) {
    // Largest first, an equal size after those already there.
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const FileNode& n) { return n.size() < node.size(); });
    if (limit >= 0 && at == list.end() && list.size() >= limit) return;
    list.insert(at, node);
    if (limit >= 0 && list.size() > limit) list.removeLast();
}

// Removes one node with its subtree and adjusts the figures, returning false without any change
// for the root, a foreign node or one already gone. The lists still contain the dead nodes
// afterwards, until publishRemoval() runs.
bool StorageScanner::takeOut(const FileNode& node) {
    if (!m_tree || node.tree() != m_tree.get() || !node.parent().isValid() || !m_tree->isLive(node.index()))
        return false;
    // What the lists held inside it, so a restore can give it back.
    std::vector<uint32_t> listed;
    // Must run before remove(), since only live nodes are recorded. The live test also keeps out
    // nodes that an earlier call in the same batch took and recorded under its own node.
    for (const QList<FileNode>* list : {&m_stats.largest, &m_stats.forgotten})
        for (const FileNode& n : *list)
            if (n.tree() == m_tree.get() && m_tree->isLive(n.index()) && isWithin(n, node))
                listed.push_back(n.index());
    countKinds(node, -1);
    dropCandidates(node);
    m_tree->remove(node.index());
    m_stats.totalSize -= node.size();
    m_stats.fileCount -= node.fileCount();
    // A hard-linked file whose other name stays now counts there, under that name's kind.
    const FileTree::Handover h = m_tree->handOverLinks(node.index());
    // If the folder held the counted name of a 3 GB file whose other name stays outside, the
    // totals lose 3 GB above and regain it here.
    m_stats.totalSize += h.bytes;
    m_stats.fileCount += h.files;
    for (size_t g : h.groups) {
        const FileTree::LinkGroup& group = m_tree->linkGroup(g);
        countFile(m_tree->nameBytes(group.names[group.countedName]), group.size, 1);
    }
    for (uint32_t n : h.nodes) {
        const FileNode carrier(m_tree, n);
        addToLists(carrier, m_stats.largest, 200);
        // The name that stays is a copy like the one that went.
        if (m_stats.sizeGroups.contains(carrier.size()))
            m_stats.sizeGroups[carrier.size()].append(carrier.path());
    }
    // A size left with one file has nothing to compare it with; it comes back with a restore.
    QList<std::pair<qint64, QString>>& gone = m_removedCandidates[node.index()];
    for (auto it = m_stats.sizeGroups.begin(); it != m_stats.sizeGroups.end();) {
        if (it.value().size() >= 2) {
            ++it;
            continue;
        }
        for (const QString& p : it.value())
            gone.append({it.key(), p});
        // erase() returns the next position, which is why the loop header does not advance.
        it = m_stats.sizeGroups.erase(it);
    }
    m_removedLists[node.index()] = std::move(listed);
    return true;
}

// Starts at the node itself, so a node counts as within itself and a single removed file finds its
// own list entry.
bool StorageScanner::isWithin(const FileNode& node, const FileNode& folder) {
    for (FileNode at = node; at.isValid(); at = at.parent())
        if (at == folder) return true;
    return false;
}

// Purges dead nodes from both lists in one pass per batch. After a restore the nodes are live
// again, so they stay and only the signals matter.
void StorageScanner::publishRemoval() {
    const auto gone = [this](const FileNode& n) {
        return n.tree() == m_tree.get() && !m_tree->isLive(n.index());
    };
    m_stats.largest.removeIf(gone);
    m_stats.forgotten.removeIf(gone);
    // The nodes are values read from the tree: views re-read them on these.
    emit rootChanged();
    emit statsChanged();
    emit focusChanged();
}
