#include "Core/Storage/DuplicateFinder.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Storage/StorageActions.h"
#include "Platform/Kernel/ContentFile.h"

#include <QFile>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <openssl/evp.h>
#include <set>
#include <vector>

namespace {
constexpr int64_t kEdgeBytes = 65536;
constexpr int64_t kChunkBytes = 1048576;

using Digest = std::array<unsigned char, 32>;

const EVP_MD* sha256() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

class Hasher {
public:
    Hasher() : m_ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(m_ctx, sha256(), nullptr); }
    ~Hasher() { EVP_MD_CTX_free(m_ctx); }
    void add(const char* data, int64_t n) { EVP_DigestUpdate(m_ctx, data, size_t(n)); }
    Digest finish() {
        Digest d{};
        unsigned int len = 0;
        EVP_DigestFinal_ex(m_ctx, d.data(), &len);
        return d;
    }

private:
    EVP_MD_CTX* m_ctx;
};

struct Candidate {
    QString path;
    std::string bytes;
    int group = 0;
    bool ok = false; // opened as a regular file and every read succeeded
    uint64_t device = 0, inode = 0, links = 1;
    Digest partial{}, full{};
};

struct Group {
    qint64 size = 0;
    int first = 0, count = 0; // into the candidate list
    int pending = 0;          // digests still being computed in the current stage
    bool fullStage = false;
    std::vector<std::vector<int>> buckets; // after the first stage: agreeing heads and tails
    QList<DuplicateGroup> found;
    bool done = false;
};

// The head and tail: a file of at most 64 KiB whole, a longer one by its first and last 64 KiB.
bool partialDigest(Candidate& c, char* buffer) {
    Platform::ContentFile f;
    if (!f.open(c.bytes)) return false;
    c.device = f.device();
    c.inode = f.inode();
    c.links = f.links();
    Hasher h;
    const int64_t head = f.readAt(0, buffer, kEdgeBytes);
    if (head < 0) return false;
    h.add(buffer, head);
    if (f.length() > kEdgeBytes) {
        const int64_t tail = f.readAt(f.length() - kEdgeBytes, buffer, kEdgeBytes);
        if (tail < 0) return false;
        h.add(buffer, tail);
    }
    c.partial = h.finish();
    return true;
}

bool fullDigest(Candidate& c, char* buffer) {
    Platform::ContentFile f;
    // Another file put in its place since the first stage is not this candidate any more.
    if (!f.open(c.bytes) || f.device() != c.device || f.inode() != c.inode) return false;
    Hasher h;
    if (!f.readAll(buffer, kChunkBytes, [&h](const char* d, int64_t n) { h.add(d, n); })) return false;
    c.full = h.finish();
    return true;
}

// Indices grouped by equal key, in order of each key's first appearance.
template <class Key> std::vector<std::vector<int>> bucketsBy(const std::vector<int>& items, Key key) {
    std::vector<std::vector<int>> out;
    std::vector<Digest> keys;
    for (int i : items) {
        const Digest& k = key(i);
        const auto at = std::find(keys.begin(), keys.end(), k);
        if (at == keys.end()) {
            keys.push_back(k);
            out.push_back({i});
        } else {
            out[size_t(at - keys.begin())].push_back(i);
        }
    }
    return out;
}

class Search {
public:
    Search(const DuplicateSearch::Candidates& candidates, const DuplicateSearch::Options& options)
        : m_options(options) {
        // Largest size first.
        for (auto it = candidates.end(); it != candidates.begin();) {
            --it;
            Group g;
            g.size = it.key();
            g.first = int(m_candidates.size());
            for (const QString& p : it.value()) {
                Candidate c;
                c.path = p;
                c.bytes = FileName::toBytes(p).toStdString();
                c.group = int(m_groups.size());
                m_candidates.push_back(std::move(c));
            }
            g.count = int(m_candidates.size()) - g.first;
            g.pending = g.count;
            m_groups.push_back(std::move(g));
        }
    }

    // Any number of threads; each returns when nothing is left to do or the search stops.
    void work() {
        std::vector<char> buffer(static_cast<size_t>(kChunkBytes));
        std::unique_lock lock(m_lock);
        for (;;) {
            if (stopped()) {
                m_wake.notify_all(); // threads waiting for this one's result
                return;
            }
            int index = -1;
            bool full = false;
            if (!m_fullQueue.empty()) {
                index = m_fullQueue.front();
                m_fullQueue.pop_front();
                full = true;
            } else if (m_next < m_candidates.size()) {
                index = int(m_next++);
            } else if (m_frontier == m_groups.size()) {
                return;
            } else {
                m_wake.wait(lock);
                continue;
            }
            lock.unlock();
            Candidate& c = m_candidates[size_t(index)];
            c.ok = full ? fullDigest(c, buffer.data()) : partialDigest(c, buffer.data());
            lock.lock();
            Group& g = m_groups[size_t(c.group)];
            if (--g.pending == 0) {
                if (g.fullStage)
                    finishFull(g);
                else
                    finishPartial(g);
            }
            if (g.done) advance();
        }
    }

    QList<DuplicateGroup> results() const {
        QList<DuplicateGroup> out;
        for (const Group& g : m_groups)
            out += g.found;
        std::stable_sort(out.begin(), out.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
            return a.wasted() > b.wasted();
        });
        return out;
    }
    bool finished() {
        std::lock_guard lock(m_lock);
        return m_frontier == m_groups.size();
    }

private:
    bool stopped() const { return m_options.stop && m_options.stop->load(std::memory_order_relaxed); }

    void finishPartial(Group& g) {
        std::vector<int> kept;
        std::set<std::pair<uint64_t, uint64_t>> seen;
        for (int i = g.first; i < g.first + g.count; ++i) {
            const Candidate& c = m_candidates[size_t(i)];
            // A second link to one file wastes nothing; the first path in candidate order stands.
            if (c.ok && seen.insert({c.device, c.inode}).second) kept.push_back(i);
        }
        for (auto& b :
             bucketsBy(kept, [this](int i) -> const Digest& { return m_candidates[size_t(i)].partial; }))
            if (b.size() >= 2) g.buckets.push_back(std::move(b));
        g.fullStage = true;
        for (const auto& b : g.buckets)
            for (int i : b) {
                m_fullQueue.push_back(i);
                ++g.pending;
            }
        if (g.pending == 0)
            g.done = true;
        else
            m_wake.notify_all();
    }

    void finishFull(Group& g) {
        for (const auto& b : g.buckets) {
            std::vector<int> ok;
            for (int i : b)
                if (m_candidates[size_t(i)].ok) ok.push_back(i);
            for (const auto& same :
                 bucketsBy(ok, [this](int i) -> const Digest& { return m_candidates[size_t(i)].full; })) {
                if (same.size() < 2) continue;
                DuplicateGroup d{QUuid::createUuid(), g.size, {}, {}};
                for (int i : same) {
                    const Candidate& c = m_candidates[size_t(i)];
                    d.paths << c.path;
                    if (c.links > 1) d.linked << c.path;
                }
                g.found << d;
            }
        }
        g.done = true;
    }

    // Progress follows the groups in order, whichever thread finished which.
    void advance() {
        const size_t n = m_groups.size();
        while (m_frontier < n && m_groups[m_frontier].done && !stopped()) {
            if (m_frontier % 5 == 0 && m_options.progress) m_options.progress(double(m_frontier) / double(n));
            ++m_frontier;
        }
        if (m_frontier == n) m_wake.notify_all();
    }

    DuplicateSearch::Options m_options;
    std::vector<Candidate> m_candidates;
    std::vector<Group> m_groups;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<int> m_fullQueue;
    size_t m_next = 0;
    size_t m_frontier = 0;
};
} // namespace

qint64 DuplicateGroup::wasted() const {
    qint64 freed = 0;
    bool anyLinked = false;
    for (const QString& p : paths) {
        freed += frees(p);
        anyLinked = anyLinked || linked.contains(p);
    }
    // The copy kept frees nothing either way; keeping a linked one costs no space.
    return anyLinked || paths.isEmpty() ? freed : freed - size;
}

QList<DuplicateGroup> DuplicateSearch::run(const Candidates& candidates, const Options& options) {
    auto search = std::make_shared<Search>(candidates, options);
    QThreadPool* pool = options.pool ? options.pool : QThreadPool::globalInstance();
    // Helpers only where a thread is free now, so searches never queue behind each other; one
    // that starts after the work is gone returns at once.
    for (int i = 1; i < pool->maxThreadCount(); ++i)
        if (!pool->tryStart([search] { search->work(); })) break;
    // The caller's thread hashes too; it returns once every group is handled or on a stop.
    search->work();
    if (!search->finished()) return {};
    return search->results();
}

struct DuplicateFinder::Link {
    std::atomic<bool> stop{false};
    DuplicateFinder* finder = nullptr; // main thread only; cleared when the finder goes
};

DuplicateFinder::DuplicateFinder(Options options, QObject* parent)
    : QObject(parent), m_options(options), m_link(std::make_shared<Link>()) {
    m_link->finder = this;
    // Copies that went to the Trash from any screen leave their sets; a set that still has two
    // copies stays.
    connect(&StorageActions::shared(), &StorageActions::trashed, this, [this](const QStringList& gone) {
        QList<DuplicateGroup> kept;
        const auto went = [&](const QString& p) {
            return std::any_of(gone.begin(), gone.end(),
                               [&](const QString& q) { return p == q || p.startsWith(q + '/'); });
        };
        for (DuplicateGroup g : m_groups) {
            g.paths.removeIf(went);
            g.linked.removeIf(went);
            if (g.paths.size() >= 2) kept.append(std::move(g));
        }
        setGroups(kept);
    });
}

DuplicateFinder::~DuplicateFinder() {
    m_link->stop.store(true, std::memory_order_relaxed);
    m_link->finder = nullptr;
}

void DuplicateFinder::setProgress(double p) {
    m_progress = p;
    emit progressChanged();
}

void DuplicateFinder::setGroups(const QList<DuplicateGroup>& groups) {
    if (groups == m_groups) return;
    m_groups = groups;
    emit groupsChanged();
}

void DuplicateFinder::run(const DuplicateSearch::Candidates& candidates) {
    m_running = true;
    emit runningChanged();
    setProgress(0);
    m_groups.clear();
    emit groupsChanged();

    std::shared_ptr<Link> link = m_link;
    QThreadPool* pool = m_options.pool ? m_options.pool : QThreadPool::globalInstance();
    pool->start([link, candidates, pool] {
        DuplicateSearch::Options o;
        o.pool = pool;
        o.stop = &link->stop;
        o.progress = [link](double p) {
            if (link->stop.load(std::memory_order_relaxed)) return;
            SerialQueue::onMain([link, p] {
                if (link->finder) link->finder->setProgress(p);
            });
        };
        QList<DuplicateGroup> groups = DuplicateSearch::run(candidates, o);
        if (link->stop.load(std::memory_order_relaxed)) return;
        SerialQueue::onMain([link, groups = std::move(groups)] {
            DuplicateFinder* f = link->finder;
            if (!f) return;
            f->m_groups = groups;
            emit f->groupsChanged();
            f->m_running = false;
            emit f->runningChanged();
            f->setProgress(1);
        });
    });
}
