#pragma once
// A fixture home per test: its own XDG folders (set in the environment while the test runs, so
// the Trash and the data folder are the fixture's too), system folders inside it, and helpers
// to make files of real or stated sizes and ages.
#include "Core/Cleanup/CleanupScanner.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

class CleanupFixture : public ::testing::Test {
protected:
    QTemporaryDir dir{QDir::tempPath() + "/rurodida-cleanup-XXXXXX"};
    // Stated sizes; unnamed paths measure 0. Shared with the scanners' measures, since a screen's
    // measure may still run on its queue after the test has ended.
    std::shared_ptr<QHash<QString, qint64>> sizeTable = std::make_shared<QHash<QString, qint64>>();
    QHash<QString, qint64>& sizes = *sizeTable;
    QHash<QByteArray, QByteArray> saved;

    void SetUp() override {
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            saved.insert(v, qgetenv(v));
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home(".config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home(".local/share")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home(".cache")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home(".local/state")));
        QDir().mkpath(home(".local/share"));
    }
    void TearDown() override {
        for (auto it = saved.begin(); it != saved.end(); ++it)
            qputenv(it.key().constData(), it.value());
    }

    QString home(const QString& rel = {}) const {
        return rel.isEmpty() ? dir.path() : dir.path() + "/" + rel;
    }

    CleanupScanner::Options options(bool statedSizes = true) const {
        CleanupScanner::Options o = CleanupScanner::Options::inHome(home());
        o.crashDir = home("sys/crash");
        o.journalDir = home("sys/journal");
        o.aptArchives = home("sys/apt/archives");
        if (statedSizes) o.sizeOf = [stated = sizeTable](const QString& p) { return stated->value(p, 0); };
        o.runAdmin = [](const QString&) { return 1; };
        return o;
    }

    // A file or folder (trailing "/") with a stated size.
    QString make(const QString& rel, qint64 size = 0) {
        const QString path = home(rel.endsWith('/') ? rel.chopped(1) : rel);
        if (rel.endsWith('/')) {
            QDir().mkpath(path);
        } else {
            writeFixture(path);
        }
        sizes[path] = size;
        return path;
    }
    // Real bytes on disk.
    QString fill(const QString& rel, int length) {
        const QString path = make(rel);
        writeFixture(path, QByteArray(length, 'x'));
        return path;
    }
    static void age(const QString& path, qint64 secondsAgo) {
        const timespec t{::time(nullptr) - secondsAgo, 0};
        const timespec both[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), both, AT_SYMLINK_NOFOLLOW), 0);
    }
    static bool there(const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    }
};

inline const CleanupCategory* categoryOf(const QList<CleanupCategory>& all, const QString& id) {
    for (const CleanupCategory& c : all)
        if (c.id == id) return &c;
    return nullptr;
}

inline QStringList namesIn(const QList<CleanupCategory>& all, const QString& id) {
    QStringList out;
    if (const CleanupCategory* c = categoryOf(all, id))
        for (const CleanupItem& i : c->items)
            out << i.name;
    return out;
}
