#pragma once
// The storage analyser's engine: scans a folder or the whole disk into a size tree with its
// statistics on a background queue, publishing progress on the way and both results at the end.
#include "Core/Storage/FileTree.h"
#include "Core/Storage/ScanStats.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <atomic>
#include <memory>
#include <optional>

class ScanGrowth;
class SerialQueue;
class Settings;

class StorageScanner : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString progressPath READ progressPath NOTIFY progressPathChanged)
    // Numbers for QML, which has no 64-bit integer.
    Q_PROPERTY(double progressFiles READ progressFilesValue NOTIFY progressFilesChanged)
    Q_PROPERTY(double progressBytes READ progressBytesValue NOTIFY progressBytesChanged)
    Q_PROPERTY(FileNode root READ root NOTIFY rootChanged)
    Q_PROPERTY(FileNode focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(QUrl scannedURL READ scannedURL NOTIFY scannedURLChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    // Every scan sets the scanned folder before its root, so that signal covers both.
    Q_PROPERTY(QUrl displayRoot READ displayRootValue NOTIFY scannedURLChanged)
public:
    enum State { idle, scanning, done, cancelled };
    Q_ENUM(State)

    struct Options {
        Settings* settings = nullptr; // the shared settings when absent
        ScanGrowth* growth = nullptr; // the shared record when absent
        int threads = 0;              // walking threads; 0: by the machine
        double progressInterval = 0.15;
    };
    static StorageScanner& shared();
    explicit StorageScanner(Options options, QObject* parent = nullptr);
    StorageScanner() : StorageScanner(Options{}) {}
    ~StorageScanner() override;

    // Main thread; returns at once. A relative path is taken from the working folder.
    void scan(const QString& path);
    Q_INVOKABLE void scan(const QUrl& url) { scan(url.toLocalFile()); }
    // The storage screen's cancel: the walk stops at its next entry.
    Q_INVOKABLE void cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelFlag() const { return m_cancel.load(std::memory_order_relaxed); }

    State state() const { return m_state; }
    QString progressPath() const { return m_progressPath; }
    qint64 progressFiles() const { return m_progressFiles; }
    qint64 progressBytes() const { return m_progressBytes; }
    double progressFilesValue() const { return double(m_progressFiles); }
    double progressBytesValue() const { return double(m_progressBytes); }
    FileNode root() const { return m_root; }
    const ScanStats& stats() const { return m_stats; }
    FileNode focus() const { return m_focus; }
    void setFocus(const FileNode& node);
    QUrl scannedURL() const { return m_scannedURL; }
    double duration() const { return m_duration; }
    // The folder the browser opens for this scan: the scanned folder, else the root's path.
    std::optional<QUrl> displayRoot() const;
    QUrl displayRootValue() const { return displayRoot().value_or(QUrl()); }

    // Takes a node just moved to the Trash out of the current tree and out of the largest and
    // forgotten lists, with everything listed inside it; its ancestors and the scan's totals lose
    // its size and files. Nothing happens for the root, a node of another tree, or one already
    // taken out. Every move to the Trash through StorageActions arrives here by its paths.
    Q_INVOKABLE void remove(const FileNode& node);
    // `fileBytes`, when given, holds for each path the allocated bytes of the single-named file
    // it was (-1 otherwise): a small file that went leaves its folder's small files by it.
    void removePaths(const QStringList& paths, const QList<qint64>& fileBytes = {});
    // Puts nodes taken out back when their paths were restored from the Trash: the tree, the
    // totals and the largest and forgotten lists take them back as they were.
    void restorePaths(const QStringList& paths);
    // After the contents of a folder were deleted in place: every node below it that is no
    // longer on the disk leaves the tree as a move to the Trash would take it out.
    void dropGone(const QString& folder);

    // The scan's own form of a path: absolute, "." and ".." resolved, no trailing slash.
    static QString cleanScanPath(const QString& path);
    // The "storage.excluded" entries standardised: a leading tilde expanded, cleaned.
    static std::vector<std::string> excludedPaths(const QStringList& entries);

signals:
    void stateChanged();
    void progressPathChanged();
    void progressFilesChanged();
    void progressBytesChanged();
    void rootChanged();
    void statsChanged();
    void focusChanged();
    void scannedURLChanged();
    void durationChanged();

private:
    void complete(double started, const QString& path, const std::shared_ptr<FileTree>& tree,
                  const ScanStats& stats);
    void setState(State s);
    bool takeOut(const FileNode& node);
    static bool isWithin(const FileNode& node, const FileNode& folder);
    // Into a list kept largest first, cut to `limit` entries (none when negative).
    static void addToLists(const FileNode& node, QList<FileNode>& list, qsizetype limit);
    void publishRemoval();
    // Every file below the node (the node itself when it is one) into or out of the figures by
    // kind and by extension.
    void countKinds(const FileNode& node, int sign);
    void countFile(std::string_view name, qint64 size, qint64 files);
    void dropCandidates(const FileNode& node);

    Options m_options;
    std::atomic<bool> m_cancel{false};
    State m_state = idle;
    QString m_progressPath;
    qint64 m_progressFiles = 0;
    qint64 m_progressBytes = 0;
    FileNode m_root;
    std::shared_ptr<FileTree> m_tree; // m_root's tree, changed only by remove()
    ScanStats m_stats;
    // For each node taken out, the nodes of the largest and forgotten lists that went with it.
    QHash<uint32_t, std::vector<uint32_t>> m_removedLists;
    QSet<uint32_t> m_forgottenIds;
    // For each node taken out, the same-size candidates that left with it (or were left alone).
    QHash<uint32_t, QList<std::pair<qint64, QString>>> m_removedCandidates;
    FileNode m_focus;
    QUrl m_scannedURL;
    double m_duration = 0;
    // Last, so it stops before anything the walk reads goes.
    std::unique_ptr<SerialQueue> m_queue;
};
