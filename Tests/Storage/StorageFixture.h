#pragma once
// Fixture trees for the storage tests: real files in a temporary folder, their expected sizes
// from what the file system allocated, and the checks every finished tree must pass.
#include "Core/Base/Settings.h"
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/SizeTreeBuilder.h"
#include "Core/Storage/StorageScanner.h"
#include "Core/Storage/StorageWalk.h"
#include "Platform/Kernel/ContentFile.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

struct StorageFixture {
    QTemporaryDir dir{QDir::tempPath() + "/rurodida-storage-XXXXXX"};
    StorageFixture() { ::chmod(QFile::encodeName(dir.path()).constData(), 0755); }
    QString path(const QString& rel = {}) const {
        return rel.isEmpty() ? dir.path() : dir.path() + "/" + rel;
    }
    std::string bytes(const QString& rel = {}) const { return QFile::encodeName(path(rel)).toStdString(); }

    void folder(const QString& rel) const { QDir().mkpath(path(rel)); }
    // Real bytes, so the blocks are allocated rather than a hole.
    void file(const QString& rel, qint64 length) const {
        writeFixture(path(rel), QByteArray(int(length), 'x'));
        ::sync();
    }
    qint64 allocated(const QString& rel) const {
        struct stat st {};
        ::lstat(QFile::encodeName(path(rel)).constData(), &st);
        return qint64(st.st_blocks) * 512;
    }

    SizeTreeBuilder::Result walk(int64_t minKB = 256, std::vector<std::string> excluded = {},
                                 const QString& rel = {}) const {
        StorageWalkOptions o;
        o.path = bytes(rel);
        o.minBytes = SizeTreeBuilder::minimumBytes(minKB);
        o.excluded = std::move(excluded);
        o.now = QDateTime::currentSecsSinceEpoch();
        o.threads = 3;
        return walkStorage(o);
    }
};

// Anything at the path, a link included.
inline bool there(const QString& path) {
    return Platform::existsNoFollow(QFile::encodeName(path).toStdString());
}

inline FileNode childNamed(const FileNode& folder, const QString& name) {
    for (const FileNode& c : folder.children())
        if (c.name() == name) return c;
    return {};
}

// Sums, order, at most one small-files node per folder, and the root against the statistics.
inline void expectInvariants(const SizeTreeBuilder::Result& r) {
    const FileNode root(r.tree, r.tree->root());
    EXPECT_EQ(root.size(), r.stats.totalSize);
    EXPECT_EQ(root.fileCount(), r.stats.fileCount);
    std::vector<FileNode> todo{root};
    while (!todo.empty()) {
        const FileNode n = todo.back();
        todo.pop_back();
        if (!n.isDirectory()) continue;
        qint64 size = 0, count = 0;
        int small = 0;
        const QList<FileNode> kids = n.children();
        for (int i = 0; i < kids.size(); ++i) {
            size += kids[i].size();
            count += kids[i].fileCount();
            small += kids[i].isSmallFilesBucket();
            if (i > 0) {
                EXPECT_GE(kids[i - 1].size(), kids[i].size()) << n.path().toStdString();
            }
            EXPECT_EQ(kids[i].parent(), n);
            todo.push_back(kids[i]);
        }
        EXPECT_EQ(n.size(), size) << n.path().toStdString();
        EXPECT_EQ(n.fileCount(), count) << n.path().toStdString();
        EXPECT_LE(small, 1);
    }
}

// A scanner of its own, with settings and a growth record in temporary files.
struct ScannerRun {
    Settings settings{QDir::tempPath() + "/rurodida-scanner-settings-" + QString::number(::getpid()) +
                      ".json"};
    QTemporaryDir data;
    ScanGrowth growth{{data.path() + "/scan-sizes.json", {}}};
    StorageScanner scanner{{&settings, &growth, 2, 0}};
    void run(const QString& path) {
        scanner.scan(path);
        EXPECT_TRUE(Wait::until([this] { return scanner.state() != StorageScanner::scanning; }, 20000));
    }
};

// Runs `body` in a child process and returns what it wrote; "skip: …" skips the test.
inline std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string out = body();
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}
