#pragma once
// Finds sets of identical files among a scan's same-size candidates: a digest of each file's
// first and last 64 KiB splits every size group, and only files that still agree are digested
// whole. Hashing fans out over a thread pool; grouping follows the candidates' order, so the
// groups never depend on which thread finished first.
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;

struct DuplicateGroup {
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(qint64 size MEMBER size)
    Q_PROPERTY(QStringList paths MEMBER paths)
    Q_PROPERTY(QStringList linked MEMBER linked)
    Q_PROPERTY(qint64 wasted READ wasted)
public:
    QUuid id;
    qint64 size = 0; // allocated bytes of one copy, as the scan measured it
    QStringList paths;
    // The copies whose file has other names besides: removing one of them frees nothing.
    QStringList linked;
    // What moving that one copy to the Trash frees once the Trash is emptied.
    Q_INVOKABLE qint64 frees(const QString& path) const { return linked.contains(path) ? 0 : size; }
    // What keeping one copy and removing the rest frees; a linked copy is the one worth keeping.
    qint64 wasted() const;
    bool operator==(const DuplicateGroup&) const = default;
};
Q_DECLARE_METATYPE(DuplicateGroup)

namespace DuplicateSearch {
// Allocated size to the full paths of that size, as `ScanStats::sizeGroups` holds them.
using Candidates = QMap<qint64, QStringList>;

struct Options {
    QThreadPool* pool = nullptr; // the global pool when absent
    const std::atomic<bool>* stop = nullptr;
    // After size groups 0, 5, 10, … (largest first) are handled: the fraction handled. Called in
    // that order, one call at a time, from any of the hashing threads.
    std::function<void(double)> progress;
};

// Blocks until every candidate is handled, or `stop` is seen; the groups, most waste first.
QList<DuplicateGroup> run(const Candidates& candidates, const Options& options);
} // namespace DuplicateSearch

class DuplicateFinder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<DuplicateGroup> groups READ groups NOTIFY groupsChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
public:
    struct Options {
        QThreadPool* pool = nullptr;
    };
    explicit DuplicateFinder(Options options, QObject* parent = nullptr);
    explicit DuplicateFinder(QObject* parent = nullptr) : DuplicateFinder(Options{}, parent) {}
    // A search still under way stops at its next file or chunk and publishes nothing.
    ~DuplicateFinder() override;

    // Main thread; returns at once.
    void run(const DuplicateSearch::Candidates& candidates);

    const QList<DuplicateGroup>& groups() const { return m_groups; }
    // The list after copies left it (moved to the Trash here, or gone elsewhere).
    void setGroups(const QList<DuplicateGroup>& groups);
    bool running() const { return m_running; }
    double progress() const { return m_progress; }

signals:
    void groupsChanged();
    void runningChanged();
    void progressChanged();

private:
    struct Link;
    void setProgress(double p);

    Options m_options;
    QList<DuplicateGroup> m_groups;
    bool m_running = false;
    double m_progress = 0;
    std::shared_ptr<Link> m_link;
};
