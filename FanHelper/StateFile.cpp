#include "FanHelper/StateFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

std::string StateFile::pathFor(const std::string& socketPath) {
    const std::string suffix = ".sock";
    if (socketPath.size() > suffix.size() &&
        socketPath.compare(socketPath.size() - suffix.size(), suffix.size(), suffix) == 0)
        return socketPath.substr(0, socketPath.size() - suffix.size()) + ".state";
    return socketPath + ".state";
}

std::set<int> StateFile::load(const std::string& path) {
    std::set<int> fans;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fans;
    struct stat st {};
    // Only a file this helper could have written counts; anyone else's is not our record.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH))) {
        ::close(fd);
        return fans;
    }
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return fans;
    std::istringstream in(std::string(buf, size_t(n)));
    int fan;
    while (in >> fan)
        if (fan >= 0 && fan < 10) fans.insert(fan);
    return fans;
}

bool StateFile::save(const std::string& path, const std::set<int>& fans) {
    if (fans.empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    std::string text;
    for (int fan : fans)
        text += (text.empty() ? "" : " ") + std::to_string(fan);
    text += '\n';
    // A fresh file of our own next to the target, then one rename: a link planted at the path
    // is replaced, never followed.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) &&
              ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}
