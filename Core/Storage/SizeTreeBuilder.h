#pragma once
// The rules of a storage scan, fed with directory entries: which files become nodes and which
// fold into their folder's small-files node, hard links counted once, and every statistic. Any
// number of threads may list folders at once, each with its own `Tally`; `finish` then builds
// the tree and the order-dependent statistics in tree order, so the result does not depend on
// which thread listed what.
#include "Core/Storage/FileTree.h"
#include "Core/Storage/ScanStats.h"
#include "Platform/Kernel/FolderReader.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SizeTreeBuilder {
public:
    struct Options {
        int64_t minBytes = 262144;
        int64_t now = 0; // seconds since 1970; ages are measured from it
        bool accessTimesTracked = true;
    };
    // Files below max(minFileKB, 16) KiB fold into their folder's small-files node.
    static int64_t minimumBytes(int64_t minFileKB);

    // One folder being listed; only one thread touches it at a time.
    struct Folder;

    // A thread's sums; merged when the walk ends.
    struct Tally {
        int64_t totalSize = 0;
        int64_t fileCount = 0;
        int64_t folderCount = 0;
        int64_t errors = 0;
        // Each name of a hard-linked file as its share of the file: for the progress only.
        double linkedFiles = 0;
        double linkedBytes = 0;
        std::array<ScanStats::Sum, FileCategories::kCount> categories{};
        std::unordered_map<std::string, ScanStats::Sum> extensions;
        std::array<ScanStats::Sum, ScanStats::kBuckets> age{}, access{}, sizes{};
        std::vector<ScanStats::Sum> months; // by index of the month table
        std::unordered_map<int64_t, int64_t> otherMonths;
        void merge(Tally&& other);
    };

    explicit SizeTreeBuilder(Options options);
    ~SizeTreeBuilder();

    // The scan root, named by its full path; `isFolder` false for a missing path or a file.
    Folder* root(const std::string& path, bool isFolder);
    // In listing order. A folder's contents follow through the returned folder, in any thread.
    Folder* addFolder(Folder& parent, std::string_view name, const Platform::EntryStatus& st, Tally& tally);
    void addFile(Folder& parent, std::string_view name, const Platform::EntryStatus& st, Tally& tally);
    static void addError(Tally& tally) { ++tally.errors; }

    // The builder's own tally, for a walk on one thread.
    Tally& tally() { return m_tally; }
    // Any thread, once its listing is done.
    void merge(Tally&& tally);

    struct Result {
        std::shared_ptr<FileTree> tree;
        ScanStats stats;
    };
    Result finish();

    // Month starts of the local calendar, seconds since 1970; `monthKey` looks one up.
    int64_t monthKey(int64_t t) const;

private:
    int64_t monthIndex(int64_t t) const;
    FileCategory tallyFile(Tally& tally, std::string_view name, int64_t size, int64_t mtime, int64_t lastUse,
                           int64_t btime) const;

    Options m_options;
    std::unique_ptr<Folder> m_root;
    bool m_rootIsFolder = false;
    Tally m_tally;
    std::mutex m_tallyLock;
    std::vector<int64_t> m_monthStarts;
};
