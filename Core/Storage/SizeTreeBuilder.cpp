/*
 * Builds a size tree and scan statistics from folder listings, in two phases. While folders are
 * listed, entries go into in-memory records and into the tally the caller passes, so listing
 * threads need no lock until they merge. `finish` comes last, after every tally is merged: it
 * walks the records depth first, makes each folder's node after those of its contents, and settles
 * hard links at the first name it meets. Totals, categories, ages and months come from the
 * tallies, while the largest, forgotten and same-size lists come from the walk. The walk frees the
 * records as it goes.
 */
#include "Core/Storage/SizeTreeBuilder.h"

#include "Core/Base/FileName.h"
#include "Core/Storage/FileCategory.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <limits>

// The listing of one folder, kept until `finish` turns it into nodes. Names are packed into one
// string, so an entry costs no string of its own. A file with a single link and a size below the
// minimum leaves no item, only its share of the small sums.
struct SizeTreeBuilder::Folder {
    struct Item {
        std::unique_ptr<Folder> folder; // absent for a file
        int64_t size = 0;
        int64_t mtime = 0;
        int64_t lastUse = 0;
        uint32_t nameOffset = 0;
        uint16_t nameLength = 0;
        bool linked = false; // one name of a file with several: its record is next in `links`
    };
    // What a name of a hard-linked file needs once the tree order says whether it is the one
    // that counts.
    struct Link {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t btime = 0;
        uint32_t links = 0;
    };
    // Empty until the walk in `finish` enters the folder; only the root has its name, the full
    // path, from the start.
    std::string name;
    int64_t modified = 0;
    std::vector<Item> items;
    // One entry per linked item, in the same order as those items. `finish` pairs the two by
    // counting, so they must be added together.
    std::vector<Link> links;
    std::string names;
    int64_t smallBytes = 0;
    int64_t smallCount = 0;
    FileTree::Kinds smallKinds;

    // The returned reference holds only until the next `add`, which may reallocate `items`. A name
    // over 65,535 bytes is cut, so that the stored length and the stored bytes agree.
    Item& add(std::string_view n) {
        Item& it = items.emplace_back();
        it.nameOffset = uint32_t(names.size());
        it.nameLength = uint16_t(std::min<size_t>(n.size(), UINT16_MAX));
        names.append(n.substr(0, it.nameLength));
        return it;
    }
    // The view points into `names`, so adding to this folder can invalidate it.
    std::string_view nameOf(const Item& it) const {
        return std::string_view(names).substr(it.nameOffset, it.nameLength);
    }
};

namespace {
void add(ScanStats::Sum& s, int64_t size) {
    s.size += size;
    s.count += 1;
}

void addSum(ScanStats::Sum& to, const ScanStats::Sum& from) {
    to.size += from.size;
    to.count += from.count;
}

// Writes into existing entries, so `buckets` must already hold `kBuckets` of them.
void fillBuckets(QList<ScanStats::Bucket>& buckets,
                 const std::array<ScanStats::Sum, ScanStats::kBuckets>& sums) {
    for (int i = 0; i < ScanStats::kBuckets; ++i) {
        buckets[i].size = sums[size_t(i)].size;
        buckets[i].count = sums[size_t(i)].count;
    }
}

int64_t localMonthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1).startOfDay().toSecsSinceEpoch();
}

// Sizes are allocated bytes and the age is in seconds: 365 * 86,400 = 31,536,000.
constexpr int64_t kForgottenBytes = 10000000;
constexpr double kForgottenAge = 31536000;
constexpr int64_t kCandidateBytes = 1000000;
constexpr qsizetype kLargest = 200;
} // namespace

int64_t SizeTreeBuilder::minimumBytes(int64_t minFileKB) {
    // Clamped before the multiplication, so the product cannot overflow. Zero or a negative
    // setting gives 16 * 1024 = 16,384 bytes; 256 gives 262,144.
    return std::clamp<int64_t>(minFileKB, 16, std::numeric_limits<int64_t>::max() / 1024) * 1024;
}

// Takes no lock itself; the builder's `merge` holds one around it.
void SizeTreeBuilder::Tally::merge(Tally&& o) {
    totalSize += o.totalSize;
    fileCount += o.fileCount;
    linkedFiles += o.linkedFiles;
    linkedBytes += o.linkedBytes;
    folderCount += o.folderCount;
    errors += o.errors;
    for (size_t i = 0; i < categories.size(); ++i)
        addSum(categories[i], o.categories[i]);
    for (auto& [ext, sum] : o.extensions)
        addSum(extensions[ext], sum);
    for (size_t i = 0; i < age.size(); ++i) {
        addSum(age[i], o.age[i]);
        addSum(access[i], o.access[i]);
        addSum(sizes[i], o.sizes[i]);
    }
    // A tally has no month entries until its first file within the table, so either side may be
    // empty here. Growing keeps the indexes aligned.
    if (months.size() < o.months.size()) months.resize(o.months.size());
    for (size_t i = 0; i < o.months.size(); ++i)
        addSum(months[i], o.months[i]);
    for (auto& [k, v] : o.otherMonths)
        otherMonths[k] += v;
    // Left empty, so merging the same tally again adds nothing twice.
    o = Tally();
}

SizeTreeBuilder::SizeTreeBuilder(Options options) : m_options(options) {
    // Local month starts from 1970 to the end of next year, and the start of the month after as
    // the table's end, so a file's month is a search instead of a calendar call.
    const QDate last = QDateTime::fromSecsSinceEpoch(options.now).date().addYears(1);
    for (QDate d(1970, 1, 1); d.year() <= last.year(); d = d.addMonths(1))
        m_monthStarts.push_back(localMonthStart(d));
    // Only an end mark, not a month of its own. With `now` in 2025 the table covers months through
    // December 2026 and closes with 1 January 2027.
    m_monthStarts.push_back(localMonthStart(QDate(last.year() + 1, 1, 1)));
}

SizeTreeBuilder::~SizeTreeBuilder() = default;

// Finds the first start after `t` and steps back one. With starts 0, 100 and 200, time 100 gives
// index 1, while -5 and 200 both give -1, being outside the table.
int64_t SizeTreeBuilder::monthIndex(int64_t t) const {
    const auto it = std::upper_bound(m_monthStarts.begin(), m_monthStarts.end(), t);
    if (it == m_monthStarts.begin() || it == m_monthStarts.end()) return -1;
    return int64_t(it - m_monthStarts.begin()) - 1;
}

// Both routes give the local start of the month, so keys from the table and from the calendar
// fallback can be summed in one map.
int64_t SizeTreeBuilder::monthKey(int64_t t) const {
    const int64_t i = monthIndex(t);
    if (i >= 0) return m_monthStarts[size_t(i)];
    return localMonthStart(QDateTime::fromSecsSinceEpoch(t).date());
}

// Counts the folder in the builder's own tally without the lock, so this has to happen before any
// thread merges. No status is passed in, so `now` serves as the modification time.
SizeTreeBuilder::Folder* SizeTreeBuilder::root(const std::string& path, bool isFolder) {
    m_root = std::make_unique<Folder>();
    m_root->name = path;
    m_root->modified = m_options.now;
    m_rootIsFolder = isFolder;
    if (isFolder) ++m_tally.folderCount;
    return m_root.get();
}

// The folder sits behind its own pointer, so the returned address survives growth of the parent's
// `items`, and another thread can fill it while the parent is still being listed.
SizeTreeBuilder::Folder* SizeTreeBuilder::addFolder(Folder& parent, std::string_view name,
                                                    const Platform::EntryStatus& st, Tally& tally) {
    Folder::Item& it = parent.add(name);
    it.folder = std::make_unique<Folder>();
    it.folder->modified = st.mtime;
    ++tally.folderCount;
    return it.folder.get();
}

// Writes only to the tally passed in and reads members that stay fixed, so threads can run it at
// once. `finish` uses it too, for hard-linked files.
FileCategory SizeTreeBuilder::tallyFile(Tally& tally, std::string_view name, int64_t size, int64_t mtime,
                                        int64_t lastUse, int64_t btime) const {
    const std::string ext = FileCategories::extensionOf(name);
    const FileCategory category = FileCategories::of(std::string_view(ext));
    tally.totalSize += size;
    tally.fileCount += 1;
    add(tally.categories[size_t(category)], size);
    add(tally.extensions[ext.empty() ? std::string("(none)") : ext], size);
    add(tally.age[size_t(ScanStats::ageIndex(double(m_options.now - mtime)))], size);
    add(tally.access[size_t(ScanStats::ageIndex(double(m_options.now - lastUse)))], size);
    add(tally.sizes[size_t(ScanStats::sizeIndex(size))], size);
    // A birth time of zero or less counts as unknown, and the modification time stands in for it.
    const int64_t born = btime > 0 ? btime : mtime;
    const int64_t month = monthIndex(born);
    if (month >= 0) {
        // Sized to the whole table at once, so a tally grows at most once here.
        if (tally.months.size() <= size_t(month)) tally.months.resize(m_monthStarts.size());
        add(tally.months[size_t(month)], size);
    } else {
        tally.otherMonths[monthKey(born)] += size;
    }
    return category;
}

void SizeTreeBuilder::addFile(Folder& parent, std::string_view name, const Platform::EntryStatus& st,
                              Tally& tally) {
    // Blocks are units of 512 bytes, so this is space taken on disk and not the file's length: 8
    // blocks make 4,096 bytes, and a sparse file counts only what it occupies.
    const int64_t size = st.blocks * 512;
    // A file written after it was last read counts as used at the write.
    const int64_t lastUse = std::max(st.atime, st.mtime);
    if (st.links >= 2) {
        // Which name of a hard-linked file counts is settled in tree order when the walk is done,
        // so that it does not depend on which thread listed its folder first. Until then the
        // progress counts each name as its share of the file, with no lock between threads.
        tally.linkedFiles += 1.0 / double(st.links);
        tally.linkedBytes += double(size) / double(st.links);
        Folder::Item& it = parent.add(name);
        it.size = size;
        it.mtime = st.mtime;
        it.lastUse = lastUse;
        it.linked = true;
        parent.links.push_back({st.device, st.inode, st.btime, st.links});
        // Leaves before `tallyFile`, which `finish` calls for the one name that counts; calling it
        // here too would count the file again for each name. The item is kept even below the
        // minimum size, since the decision is still open.
        return;
    }
    const FileCategory kind = tallyFile(tally, name, size, st.mtime, lastUse, st.btime);
    // A file of exactly `minBytes` still gets its own node; `finish` applies the same test to
    // hard-linked files.
    if (size < m_options.minBytes) {
        parent.smallBytes += size;
        parent.smallCount += 1;
        FileTree::addKind(parent.smallKinds, kind, size, 1);
        return;
    }
    Folder::Item& it = parent.add(name);
    it.size = size;
    it.mtime = st.mtime;
    it.lastUse = lastUse;
}

// The lock covers merging only. Entries added straight into `tally()` bypass it, so that use must
// not overlap with another thread's merge.
void SizeTreeBuilder::merge(Tally&& tally) {
    std::lock_guard<std::mutex> l(m_tallyLock);
    m_tally.merge(std::move(tally));
}

SizeTreeBuilder::Result SizeTreeBuilder::finish() {
    Result r;
    auto tree = std::make_shared<FileTree>();
    ScanStats& s = r.stats;
    // Without a root, an empty nameless one stands in, so the walk below has a folder to close and
    // the tree gets a root node.
    if (!m_root) root(std::string(), false);

    // Tree order: each folder's items in listing order, a folder's subtree where it was listed,
    // which is the order a single-threaded walk meets the files in.
    std::vector<uint32_t> largest;
    std::vector<uint32_t> forgottenIds;
    int64_t threshold = 0;
    // Largest first; used with stable sorts, so equal sizes keep the order in which they were met.
    const auto bySize = [&tree](uint32_t a, uint32_t b) { return tree->node(a).size > tree->node(b).size; };
    // One open folder of the walk. The explicit stack keeps deep trees from using up the call
    // stack; `next` is where the folder resumes after a subfolder, and `pathLength` is how much of
    // `path` to keep when it closes.
    struct Frame {
        Folder* folder;
        size_t next = 0;
        size_t pathLength = 0;
        std::vector<uint32_t> kids;
        int64_t size = 0;
        uint32_t count = 0;
        size_t nextLink = 0;
        std::vector<uint32_t> smallGroups; // hard-linked files counted in this folder's small files
        std::vector<std::pair<uint32_t, uint32_t>> linkNames; // (group, name) of this folder's names
    };
    std::string path;
    std::vector<Frame> stack;
    struct InodeHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
            return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    // A hard-linked file counts at its first name in tree order; its other names are noted so a
    // removal can tell what it frees and hand the size on.
    std::unordered_map<std::pair<uint64_t, uint64_t>, uint32_t, InodeHash> groups;
    const auto fullPath = [&path](std::string_view name) {
        std::string full = path;
        if (full.empty() || full.back() != '/') full += '/';
        full += name;
        return full;
    };
    // The push may move the stack's storage, so a reference to a frame is stale after this call.
    // The loop continues at once and fetches its frame anew.
    const auto enter = [&](Folder* f) {
        const size_t before = path.size();
        if (!path.empty() && path.back() != '/') path += '/';
        path += f->name;
        stack.push_back(Frame{f, 0, before, {}, 0, 0, 0, {}, {}});
    };
    enter(m_root.get());
    if (!m_rootIsFolder) stack.back().folder->items.clear();
    uint32_t rootIndex = FileTree::kNone;
    while (!stack.empty()) {
        Frame& fr = stack.back();
        Folder* f = fr.folder;
        if (fr.next < f->items.size()) {
            Folder::Item& it = f->items[fr.next++];
            if (it.folder) {
                // The parent's packed names are the only place this name was stored; the path and
                // the folder's node both need it.
                it.folder->name.assign(f->nameOf(it));
                enter(it.folder.get());
                continue;
            }
            const std::string_view name = f->nameOf(it);
            uint32_t group = FileTree::kNone;
            if (it.linked) {
                // `nextLink` advances on linked items alone, which keeps it in step with the order
                // `addFile` pushed them.
                const Folder::Link& link = f->links[fr.nextLink++];
                // The index is taken before the group exists, so a fresh key must be followed by
                // `addLinkGroup` before the next lookup, or two files would get the same number.
                const auto [at, fresh] =
                    groups.try_emplace({link.device, link.inode}, uint32_t(tree->linkGroupCount()));
                // The folder's node is made when it closes; its names wait for it.
                fr.linkNames.push_back(
                    {at->second, fresh ? 0 : uint32_t(tree->linkGroup(at->second).names.size())});
                // A later name adds no size and no node. If a file is listed as a/x and then b/y,
                // a/x opens the group as name 0 and is counted, while b/y is noted as name 1.
                if (!fresh) {
                    tree->linkGroup(at->second).names.push_back(tree->linkName(name));
                    continue;
                }
                group = at->second;
                tree->addLinkGroup({it.size,
                                    link.links,
                                    FileTree::kNone,
                                    0,
                                    it.mtime,
                                    it.size < m_options.minBytes,
                                    {tree->linkName(name)}});
                // Goes into the builder's tally without the lock, so listing threads must be done
                // merging by now.
                const FileCategory kind = tallyFile(m_tally, name, it.size, it.mtime, it.lastUse, link.btime);
                // The same folding `addFile` does, put off until the counted name was known. The
                // small-files node does not exist yet, so the group waits in `smallGroups` for its
                // index.
                if (it.size < m_options.minBytes) {
                    f->smallBytes += it.size;
                    f->smallCount += 1;
                    FileTree::addKind(f->smallKinds, kind, it.size, 1);
                    fr.smallGroups.push_back(group);
                    continue;
                }
            }
            const uint32_t id = tree->addNode(name, 0, it.size, 1, it.mtime);
            if (group != FileTree::kNone) tree->linkGroup(group).counted = id;
            fr.kids.push_back(id);
            fr.size += it.size;
            fr.count += 1;
            // Candidates gather up to 400 and are cut to the top 200 when one more arrives, which
            // keeps sorting rare. From then on `threshold` is the 200th size, and a file must
            // exceed it to enter, so a tie goes to the file met earlier.
            if (threshold < it.size || qsizetype(largest.size()) < kLargest) {
                largest.push_back(id);
                if (qsizetype(largest.size()) > 2 * kLargest) {
                    std::stable_sort(largest.begin(), largest.end(), bySize);
                    largest.resize(size_t(kLargest));
                    threshold = largest.empty() ? 0 : tree->node(largest.back()).size;
                }
            }
            // A last use later than `now` gives a negative age, so such a file is never forgotten.
            if (it.size >= kForgottenBytes && double(m_options.now - it.lastUse) > kForgottenAge)
                forgottenIds.push_back(id);
            // Hard-linked files get here with their counted name only, so two names of one file do
            // not pass for two files of equal size. Files folded into the small sums do not get
            // here at all.
            if (it.size >= kCandidateBytes) s.sizeGroups[it.size].append(FileName::fromBytes(fullPath(name)));
            continue;
        }
        // The folder closes.
        if (f->smallCount > 0) {
            // Made only if something was folded. The small bytes join the folder's sums here, as
            // they were left out of `fr.size` until now.
            const std::string label = std::to_string(f->smallCount) + " small files";
            const uint32_t bucket = tree->addNode(label, FileTree::smallFiles, f->smallBytes,
                                                  uint32_t(f->smallCount), m_options.now);
            for (uint32_t g : fr.smallGroups)
                tree->linkGroup(g).counted = bucket;
            tree->setSmallKinds(bucket, std::move(f->smallKinds));
            fr.kids.push_back(bucket);
            fr.size += f->smallBytes;
            fr.count += uint32_t(f->smallCount);
        }
        std::stable_sort(fr.kids.begin(), fr.kids.end(), bySize);
        const uint32_t id = tree->addNode(f->name, FileTree::directory, fr.size, fr.count, f->modified);
        tree->setChildren(id, fr.kids);
        // Counted or not, each hard-linked name listed in this folder learns its folder's index,
        // which exists only from here on.
        for (const auto& [g, k] : fr.linkNames)
            tree->linkGroup(g).names[k].folder = id;
        // Copied out because `pop_back` destroys the frame `fr` refers to.
        const int64_t size = fr.size;
        const uint32_t count = fr.count;
        path.resize(fr.pathLength);
        stack.pop_back();
        if (stack.empty()) {
            rootIndex = id;
            break;
        }
        // The parent's `next` is already past the child that just closed, so `next - 1` is that
        // child's item.
        Frame& up = stack.back();
        up.kids.push_back(id);
        up.size += size;
        up.count += count;
        // The listing is no longer needed once its nodes exist.
        up.folder->items[up.next - 1].folder.reset();
    }
    tree->setRoot(rootIndex);
    // Folder pointers handed out by `root` and `addFolder` are dead from here on.
    m_root.reset();

    const Tally& t = m_tally;
    s.totalSize = t.totalSize;
    s.fileCount = t.fileCount;
    s.folderCount = t.folderCount;
    s.errors = t.errors;
    s.accessTimesTracked = m_options.accessTimesTracked;
    for (int i = 0; i < FileCategories::kCount; ++i)
        if (t.categories[size_t(i)].count > 0) s.categories.insert(FileCategory(i), t.categories[size_t(i)]);
    for (const auto& [ext, sum] : t.extensions)
        s.extensions.insert(FileName::fromBytes(ext), sum);
    fillBuckets(s.ageBuckets, t.age);
    fillBuckets(s.accessBuckets, t.access);
    fillBuckets(s.sizeBuckets, t.sizes);
    // A month is there once a file was filed under it, even with no bytes.
    for (size_t i = 0; i < t.months.size(); ++i)
        if (t.months[i].count > 0) s.monthly[m_monthStarts[i]] += t.months[i].size;
    for (const auto& [k, v] : t.otherMonths)
        s.monthly[k] += v;

    // Up to 400 unsorted candidates can remain since the last cut, so the final order and limit
    // are set here.
    std::stable_sort(largest.begin(), largest.end(), bySize);
    if (qsizetype(largest.size()) > kLargest) largest.resize(size_t(kLargest));
    for (uint32_t id : largest)
        s.largest.append(FileNode(tree, id));
    std::stable_sort(forgottenIds.begin(), forgottenIds.end(), bySize);
    for (uint32_t id : forgottenIds) {
        s.forgotten.append(FileNode(tree, id));
        s.forgottenSize += tree->node(id).size;
    }
    // A size with a single file has nothing to be compared with. `erase` returns the following
    // entry, so the loop moves on either way.
    for (auto it = s.sizeGroups.begin(); it != s.sizeGroups.end();)
        it = it.value().size() >= 2 ? std::next(it) : s.sizeGroups.erase(it);
    r.tree = tree;
    return r;
}
