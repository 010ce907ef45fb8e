#pragma once
// Reading a file's contents for comparison without side effects: a link, FIFO or device in the
// file's place is never opened for reading, and reading leaves the access time as it was, so the
// next scan does not see every compared file as opened today.
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

class ContentFile {
public:
    ContentFile() = default;
    ~ContentFile();
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;

    // False unless the path names a regular file that could be opened.
    bool open(const std::string& path);
    uint64_t device() const { return m_device; }
    uint64_t inode() const { return m_inode; }
    int64_t length() const { return m_length; }
    // How many names the file has: its blocks are freed only with the last of them.
    uint64_t links() const { return m_links; }

    // Up to `count` bytes from `offset`, fewer only at the end; -1 on a read error.
    int64_t readAt(int64_t offset, char* buffer, int64_t count);
    // Every byte to the end in chunks of `chunk` bytes; false on a read error.
    bool readAll(char* buffer, int64_t chunk, const std::function<void(const char*, int64_t)>& take);

private:
    int m_fd = -1;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    int64_t m_length = 0;
    uint64_t m_links = 0;
};

// Whether anything, a dangling link included, is at the path; the last component is not followed.
bool existsNoFollow(const std::string& path);

// Renames without replacing: fails (EEXIST) when something is already at `to`. 0 or an errno.
int renameNoReplace(const std::string& from, const std::string& to);

} // namespace Platform
