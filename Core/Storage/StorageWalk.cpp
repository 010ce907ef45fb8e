/*
 * Sizes a folder tree with several threads that share one stack of folders still to be listed. A
 * thread pops a folder under the lock, lists it without the lock, counts files in its own tally,
 * then queues the subfolders it found. The walk ends when no folder is queued or being listed, and
 * each thread then merges its tally into the builder. Running file and byte totals are kept apart
 * in atomics, just for progress calls. The result is read from the builder after the threads are
 * joined.
 */
#include "Core/Storage/StorageWalk.h"

#include "Platform/Kernel/FolderReader.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace {
using Folder = SizeTreeBuilder::Folder;

struct Task {
    Folder* folder;
    std::string path;
};

int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string join(const std::string& folder, std::string_view name) {
    std::string p;
    p.reserve(folder.size() + name.size() + 1);
    p = folder;
    // "/" and "usr" give "/usr", while "/home" and "a" give "/home/a". Exclusions are matched on
    // this exact text, so a doubled slash here would make them miss.
    if (p.empty() || p.back() != '/') p += '/';
    p += name;
    return p;
}

class Walk {
public:
    Walk(const StorageWalkOptions& o, SizeTreeBuilder& b) : m_o(o), m_builder(b) {
        m_excluded.insert(o.excluded.begin(), o.excluded.end());
        m_interval = int64_t(o.progressInterval * 1e9);
        // Starting the clock here holds back the first progress call until a full interval has
        // passed.
        m_lastPost = steadyNanos();
    }

    // `m_rootFolder` must be set before this is called, because `list` compares each task with it.
    // The calling thread works too, so four threads means three are started.
    void run(Folder* root, const Platform::EntryStatus& rootStatus) {
        m_rootDevice = rootStatus.device;
        m_rootMount = rootStatus.mountId;
        m_tasks.push_back({root, m_o.path});
        m_pending = 1;
        // A walk waits on the kernel's directory and inode lookups far more than it computes: one
        // thread per processor (up to sixteen) keeps them all busy.
        int n = m_o.threads > 0 ? m_o.threads
                                : int(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
        std::vector<std::thread> workers;
        for (int i = 1; i < n; ++i)
            workers.emplace_back([this] { work(); });
        work();
        for (std::thread& t : workers)
            t.join();
    }

private:
    bool cancelled() const { return m_o.cancel && m_o.cancel->load(std::memory_order_relaxed); }

    struct Worker {
        SizeTreeBuilder::Tally tally;
        Platform::FolderReader reader;
        std::vector<Task> found;
        std::string lastName;
        int64_t flushedFiles = 0;
        int64_t flushedBytes = 0;
        int sinceFlush = 0;
    };

    void work() {
        Worker w;
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> l(m_lock);
                // An empty stack alone does not end the walk: a folder another thread is still
                // listing may yet queue subfolders.
                m_wake.wait(l, [this] { return !m_tasks.empty() || m_pending == 0; });
                if (m_tasks.empty()) break;
                if (cancelled()) {
                    // Nothing more is listed; what is queued is dropped.
                    m_pending -= int64_t(m_tasks.size());
                    // Folders being listed stay in `m_pending` until their own threads subtract
                    // them, so the others wait for those to finish.
                    m_tasks.clear();
                    if (m_pending == 0) m_wake.notify_all();
                    continue;
                }
                // Last in, first out: the walk goes deep first, so few folders wait at once.
                task = std::move(m_tasks.back());
                m_tasks.pop_back();
            }
            list(w, task);
            std::lock_guard<std::mutex> l(m_lock);
            for (Task& t : w.found)
                m_tasks.push_back(std::move(t));
            // This folder is done and its subfolders are added in one step: with one pending and
            // three found, three remain. Doing it under the same lock as the push keeps the count
            // from reaching zero while tasks are queued.
            m_pending += int64_t(w.found.size()) - 1;
            if (!w.found.empty() || m_pending == 0) m_wake.notify_all();
            w.found.clear();
        }
        // Adds the last counts to the shared totals; the empty path means no progress call is
        // made.
        flush(w, std::string());
        m_builder.merge(std::move(w.tally));
    }

    void list(Worker& w, const Task& task) {
        Folder& folder = *task.folder;
        const bool isRoot = task.folder == m_rootFolder;
        if (!w.reader.open(task.path, isRoot)) {
            SizeTreeBuilder::addError(w.tally);
            return;
        }
        const char* name = nullptr;
        Platform::EntryStatus st;
        bool known = false;
        // Cancelling is also noticed between entries, so a huge folder stops early and what was
        // counted so far stays in the tally.
        while (!cancelled() && w.reader.next(name, st, known)) {
            if (!known) {
                SizeTreeBuilder::addError(w.tally);
                continue;
            }
            if (st.kind == Platform::EntryStatus::file) {
                m_builder.addFile(folder, name, st, w.tally);
                if (m_o.progress) {
                    w.lastName = name;
                    if (++w.sinceFlush >= 256) flush(w, task.path);
                }
            } else if (st.kind == Platform::EntryStatus::folder) {
                // A mount id of zero on either side cannot be compared, so the device number alone
                // decides.
                const bool sameMount = st.device == m_rootDevice &&
                                       (st.mountId == 0 || m_rootMount == 0 || st.mountId == m_rootMount);
                if (!sameMount) {
                    m_builder.addFolder(folder, name, st, w.tally);
                    continue;
                }
                std::string path = join(task.path, name);
                // Checked before `addFolder`, so an excluded folder leaves no entry in the tree.
                if (!m_excluded.empty() && m_excluded.count(path)) continue;
                w.found.push_back({m_builder.addFolder(folder, name, st, w.tally), std::move(path)});
            }
        }
        if (w.reader.failed()) SizeTreeBuilder::addError(w.tally);
        w.reader.close();
        if (m_o.progress && w.sinceFlush > 0) flush(w, task.path);
    }

    // The tally only grows, so just the difference since the last flush is added: after 256 files
    // were flushed, a tally of 300 adds 44.
    void flush(Worker& w, const std::string& folderPath) {
        w.sinceFlush = 0;
        if (!m_o.progress) return;
        const int64_t files = w.tally.fileCount + int64_t(w.tally.linkedFiles);
        const int64_t bytes = w.tally.totalSize + int64_t(w.tally.linkedBytes);
        m_files.fetch_add(files - w.flushedFiles, std::memory_order_relaxed);
        m_bytes.fetch_add(bytes - w.flushedBytes, std::memory_order_relaxed);
        w.flushedFiles = files;
        w.flushedBytes = bytes;
        if (folderPath.empty()) return;
        const int64_t now = steadyNanos();
        int64_t last = m_lastPost.load(std::memory_order_relaxed);
        // Several threads may find the interval over at once; the exchange lets one of them make
        // the call and the others return.
        if (now - last < m_interval || !m_lastPost.compare_exchange_strong(last, now)) return;
        m_o.progress(join(folderPath, w.lastName), m_files.load(std::memory_order_relaxed),
                     m_bytes.load(std::memory_order_relaxed));
    }

public:
    Folder* m_rootFolder = nullptr;

private:
    const StorageWalkOptions& m_o;
    SizeTreeBuilder& m_builder;
    std::unordered_set<std::string> m_excluded;
    uint64_t m_rootDevice = 0;
    uint64_t m_rootMount = 0;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Task> m_tasks;
    // Folders queued plus folders being listed, guarded by `m_lock` like `m_tasks`.
    int64_t m_pending = 0;
    int64_t m_interval = 0;
    std::atomic<int64_t> m_lastPost{0};
    std::atomic<int64_t> m_files{0};
    std::atomic<int64_t> m_bytes{0};
};
} // namespace

// A path that is missing or not a folder still yields a result, without starting a walk; a missing
// one also counts as an error.
SizeTreeBuilder::Result walkStorage(const StorageWalkOptions& o) {
    SizeTreeBuilder::Options bo;
    bo.minBytes = o.minBytes;
    bo.now = o.now;
    Platform::EntryStatus st;
    // The root alone is followed when it is a link, as a scan of a linked folder means its target.
    const bool found = Platform::statusOf(o.path, true, st);
    const bool isFolder = found && st.kind == Platform::EntryStatus::folder;
    if (isFolder) bo.accessTimesTracked = Platform::recordsAccessTimes(o.path);
    SizeTreeBuilder builder(bo);
    Folder* root = builder.root(o.path, isFolder);
    if (!found) SizeTreeBuilder::addError(builder.tally());
    if (isFolder) {
        Walk walk(o, builder);
        walk.m_rootFolder = root;
        walk.run(root, st);
    }
    return builder.finish();
}
