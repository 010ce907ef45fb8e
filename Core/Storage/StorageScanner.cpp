#include "Core/Storage/StorageScanner.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Base/SteadyClock.h"
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageWalk.h"
#include "Platform/Desktop/HomePlaces.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>

StorageScanner& StorageScanner::shared() {
    static StorageScanner* scanner = new StorageScanner(Options{});
    return *scanner;
}

StorageScanner::StorageScanner(Options options, QObject* parent)
    : QObject(parent), m_options(options), m_queue(std::make_unique<SerialQueue>("rurodida.storage")) {
    // Queued from a mover's worker thread, direct from the main thread: the tree changes here only.
    connect(&StorageActions::shared(), &StorageActions::trashed, this, &StorageScanner::removePaths);
    connect(&StorageActions::shared(), &StorageActions::restored, this, &StorageScanner::restorePaths);
}

StorageScanner::~StorageScanner() {
    // The walk sees this at its next entry; the queue then waits for it to return.
    cancel();
    m_queue.reset();
}

QString StorageScanner::cleanScanPath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

std::vector<std::string> StorageScanner::excludedPaths(const QStringList& entries) {
    std::vector<std::string> out;
    for (QString e : entries) {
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
    if (!m_scannedURL.isEmpty()) return m_scannedURL;
    if (m_root.isValid()) return QUrl::fromLocalFile(m_root.name());
    return std::nullopt;
}

void StorageScanner::scan(const QString& rawPath) {
    const QString path = cleanScanPath(rawPath);
    m_cancel.store(false, std::memory_order_relaxed);
    setState(scanning);
    m_progressFiles = 0;
    emit progressFilesChanged();
    m_progressBytes = 0;
    emit progressBytesChanged();
    m_scannedURL = QUrl::fromLocalFile(path);
    emit scannedURLChanged();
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
    o.progress = [this](const std::string& p, int64_t files, int64_t total) {
        const QString text = FileName::fromBytes(QByteArray(p.data(), qsizetype(p.size())));
        QMetaObject::invokeMethod(
            this,
            [this, text, files, total] {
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
    if (m_cancel.load(std::memory_order_relaxed)) {
        setState(cancelled);
        return;
    }
    m_tree = tree;
    m_removedLists.clear();
    m_forgottenIds.clear();
    for (const FileNode& n : stats.forgotten)
        m_forgottenIds.insert(n.index());
    m_root = FileNode(tree, tree->root());
    emit rootChanged();
    m_stats = stats;
    emit statsChanged();
    setFocus(m_root);
    setState(done);
    (m_options.growth ? *m_options.growth : ScanGrowth::shared()).update(m_root, path);
}

void StorageScanner::remove(const FileNode& node) {
    if (takeOut(node)) publishRemoval();
}

void StorageScanner::removePaths(const QStringList& paths) {
    if (!m_tree) return;
    bool any = false;
    for (const QString& p : paths) {
        const QByteArray bytes = FileName::toBytes(QDir::cleanPath(p));
        const std::string_view path(bytes.constData(), size_t(bytes.size()));
        const uint32_t i = m_tree->find(path);
        if (i != FileTree::kNone)
            any |= takeOut(FileNode(m_tree, i));
        else
            m_tree->forgetName(path);
    }
    if (any) publishRemoval();
}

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
        const std::vector<uint32_t> inside = m_removedLists.take(i);
        for (uint32_t n : inside) {
            const FileNode back(m_tree, n);
            // A file whose size went to another name meanwhile is listed there.
            if (back.isDirectory() || back.size() <= 0 || !m_tree->isLive(n)) continue;
            addToLists(back, m_stats.largest, 200);
            if (m_forgottenIds.contains(n)) addToLists(back, m_stats.forgotten, -1);
        }
        any = true;
    }
    if (any) publishRemoval();
}

void StorageScanner::addToLists(const FileNode& node, QList<FileNode>& list, qsizetype limit) {
    // Largest first, an equal size after those already there.
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const FileNode& n) { return n.size() < node.size(); });
    if (limit >= 0 && at == list.end() && list.size() >= limit) return;
    list.insert(at, node);
    if (limit >= 0 && list.size() > limit) list.removeLast();
}

bool StorageScanner::takeOut(const FileNode& node) {
    if (!m_tree || node.tree() != m_tree.get() || !node.parent().isValid() || !m_tree->isLive(node.index()))
        return false;
    // What the lists held inside it, so a restore can give it back.
    std::vector<uint32_t> listed;
    for (const QList<FileNode>* list : {&m_stats.largest, &m_stats.forgotten})
        for (const FileNode& n : *list)
            if (n.tree() == m_tree.get() && m_tree->isLive(n.index()) && isWithin(n, node))
                listed.push_back(n.index());
    m_tree->remove(node.index());
    m_stats.totalSize -= node.size();
    m_stats.fileCount -= node.fileCount();
    // A hard-linked file whose other name stays now counts there.
    const FileTree::Handover h = m_tree->handOverLinks(node.index());
    m_stats.totalSize += h.bytes;
    m_stats.fileCount += h.files;
    for (uint32_t n : h.nodes)
        addToLists(FileNode(m_tree, n), m_stats.largest, 200);
    m_removedLists[node.index()] = std::move(listed);
    return true;
}

bool StorageScanner::isWithin(const FileNode& node, const FileNode& folder) {
    for (FileNode at = node; at.isValid(); at = at.parent())
        if (at == folder) return true;
    return false;
}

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
