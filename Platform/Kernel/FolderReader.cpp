/*
 * Walks a directory tree with raw getdents64 and statx calls. FolderReader fills one buffer with
 * kernel records and hands them out singly through next, which asks statusAt about those that may
 * be files or folders. walkTree starts the recursive walkFolder, which lists a folder, closes it,
 * and only then goes down into the subfolders it collected. A folder that fails marks the result
 * as incomplete while the walk goes on.
 */
#include "Platform/Kernel/FolderReader.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Platform {
namespace {
// glibc's struct statx of this release has no mount id; the kernel's own does.
int rawStatx(int dirfd, const char* path, int flags, unsigned mask, struct statx* out) {
    return int(::syscall(SYS_statx, dirfd, path, flags, mask, out));
}

constexpr unsigned kMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_ATIME | STATX_MTIME |
                           STATX_BTIME | STATX_BLOCKS | STATX_MNT_ID;

bool statusAt(int dirfd, const char* name, int flags, EntryStatus& out) {
    struct statx sx {};
    // AT_NO_AUTOMOUNT keeps a mere status call from mounting an automount point.
    if (rawStatx(dirfd, name, flags | AT_NO_AUTOMOUNT, kMask, &sx) != 0) return false;
    const unsigned type = sx.stx_mode & S_IFMT;
    out.kind = type == S_IFREG   ? EntryStatus::file
               : type == S_IFDIR ? EntryStatus::folder
                                 : EntryStatus::other;
    out.blocks = int64_t(sx.stx_blocks);
    out.mtime = sx.stx_mtime.tv_sec;
    out.atime = sx.stx_atime.tv_sec;
    // The kernel sets a bit in stx_mask for what it really filled in, so birth time and mount id
    // are trusted only with their bit set.
    out.btime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : 0;
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.inode = sx.stx_ino;
    out.mountId = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
    out.links = sx.stx_nlink;
    return true;
}

// The layout getdents64 writes. d_reclen covers the name and its padding, so it is the distance to
// the next record.
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};
} // namespace

bool statusOf(const std::string& path, bool follow, EntryStatus& out) {
    return statusAt(AT_FDCWD, path.c_str(), follow ? 0 : AT_SYMLINK_NOFOLLOW, out);
}

bool recordsAccessTimes(const std::string& path) {
    struct statvfs vfs {};
    // A refused query answers true: only a mount that reports ST_NOATIME counts as not recording.
    if (::statvfs(path.c_str(), &vfs) != 0) return true;
    return (vfs.f_flag & ST_NOATIME) == 0;
}

FolderReader::FolderReader() : m_buffer(64 * 1024) {}

FolderReader::~FolderReader() {
    close();
}

bool FolderReader::open(const std::string& path, bool follow) {
    close();
    m_failed = false;
    m_pos = m_end = 0;
    m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
    return m_fd >= 0;
}

void FolderReader::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool FolderReader::fill() {
    const long n = ::syscall(SYS_getdents64, m_fd, m_buffer.data(), m_buffer.size());
    // A negative result is an error and zero is the end of the folder. Both return false, and
    // m_failed tells them apart.
    if (n < 0) {
        m_failed = true;
        return false;
    }
    m_pos = 0;
    m_end = size_t(n);
    return n > 0;
}

bool FolderReader::next(const char*& name, EntryStatus& status, bool& statusKnown) {
    if (m_fd < 0) return false;
    for (;;) {
        if (m_pos >= m_end && !fill()) return false;
        const auto* d = reinterpret_cast<const LinuxDirent64*>(m_buffer.data() + m_pos);
        m_pos += d->d_reclen;
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        // The name points into m_buffer, which a later fill overwrites, so a caller must copy it
        // before calling next again, as walkFolder does.
        name = n;
        switch (d->d_type) {
        case DT_LNK:
        case DT_CHR:
        case DT_BLK:
        case DT_FIFO:
        case DT_SOCK:
            // Ignored by the walk whatever their status says: no call for them.
            status = EntryStatus{};
            statusKnown = true;
            return true;
        // DT_UNKNOWN, which some file systems report, lands here with files and folders, and the
        // status call then settles the kind.
        default:
            statusKnown = statusAt(m_fd, n, AT_SYMLINK_NOFOLLOW, status);
            return true;
        }
    }
}

} // namespace Platform

namespace Platform {
namespace {
// False when `visit` stopped the walk; `whole` turns false when a folder could not be read.
bool walkFolder(const std::string& folder, bool follow,
                const std::function<bool(const std::string&, const EntryStatus&, bool)>& visit, bool& whole) {
    FolderReader reader;
    if (!reader.open(folder, follow)) {
        whole = false;
        return true;
    }
    std::vector<std::string> folders;
    const char* name = nullptr;
    EntryStatus st;
    bool known = false;
    // Without the special case, entries of "/" would come out as "//usr".
    const std::string prefix = folder == "/" ? folder : folder + "/";
    while (reader.next(name, st, known)) {
        std::string path = prefix + name;
        if (!visit(path, st, known)) return false;
        if (known && st.kind == EntryStatus::folder) folders.push_back(std::move(path));
    }
    if (reader.failed()) whole = false;
    reader.close(); // one descriptor at a time, however deep the tree
    // Only the root may be a link: a subfolder swapped for one since it was listed fails to open
    // and is passed over.
    for (const std::string& f : folders)
        if (!walkFolder(f, false, visit, whole)) return false;
    return true;
}
} // namespace

bool walkTree(const std::string& root,
              const std::function<bool(const std::string&, const EntryStatus&, bool)>& visit) {
    bool whole = true;
    // The return value only says whether visit stopped the walk, so a stopped walk still gives
    // true if no folder had failed by then.
    walkFolder(root, true, visit, whole);
    return whole;
}
} // namespace Platform
