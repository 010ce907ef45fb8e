#pragma once
// Listing a folder for the storage walk: the raw directory entries and one status call per entry,
// never following a link, with the allocated blocks, links, inode, mount and times of each.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

struct EntryStatus {
    enum Kind : uint8_t { file, folder, other };
    Kind kind = other;
    int64_t blocks = 0; // 512-byte blocks allocated
    int64_t mtime = 0;  // whole seconds since 1970
    int64_t atime = 0;
    int64_t btime = 0; // 0 when the file system keeps no birth time
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t mountId = 0; // 0 when the kernel does not say
    uint32_t links = 1;
};

// Status of a path itself; `follow` follows a link in its place (the scan root only).
bool statusOf(const std::string& path, bool follow, EntryStatus& out);

// False when the file system holding the path is mounted without access times.
bool recordsAccessTimes(const std::string& path);

// Every entry under `root` (followed if it is a link), each folder before what it holds, never
// through a link; `visit` gets each entry's full path as bytes and returns false to
// stop. A folder that cannot be opened or read whole is passed over, and the result is then false.
bool walkTree(
    const std::string& root,
    const std::function<bool(const std::string& path, const EntryStatus& status, bool statusKnown)>& visit);

class FolderReader {
public:
    FolderReader();
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Opens the folder without following a link at the last component unless `follow`; false
    // when it cannot.
    bool open(const std::string& path, bool follow = false);
    // The next entry other than "." and "..", false at the end or on a read error (`failed()`).
    // `statusKnown` is false when the entry could not be examined. Links, devices, sockets and
    // FIFOs come back as `other` without a status call.
    bool next(const char*& name, EntryStatus& status, bool& statusKnown);
    bool failed() const { return m_failed; }
    void close();

private:
    bool fill();
    int m_fd = -1;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_failed = false;
};

} // namespace Platform
