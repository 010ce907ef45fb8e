#pragma once
// Where the test fixtures live (the test entry sets RURODIDA_FIXTURES for every test process), and
// the one way a test writes a file of its own fixture.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

inline QString fixture(const QString& rel) {
    return qEnvironmentVariable("RURODIDA_FIXTURES") + "/" + rel;
}

// Writes the whole file, creating its folder; false when any of it failed. For the fixture
// programs that run outside a test; a test calls writeFixture.
inline bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// A fixture file: a failed write fails the calling test, which would otherwise go on to check the
// code against a file that is not there. The result lets a test stop at once with ASSERT_TRUE.
inline bool writeFixture(const QString& path, const QByteArray& bytes = {}) {
    if (writeWholeFile(path, bytes)) return true;
    ADD_FAILURE() << "could not write the fixture file " << path.toStdString();
    return false;
}

// A fixture tree copied into `to` for a test to change, its symbolic links kept as links (a
// process folder's "exe"); false when any of it could not be copied.
inline bool copyFixtureTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    const QDir dir(from);
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString target = to + "/" + e.fileName();
        if (e.isSymLink()) {
            if (!QFile::link(e.symLinkTarget(), target)) return false;
        } else if (e.isDir()) {
            if (!copyFixtureTree(e.filePath(), target)) return false;
        } else if (!QFile::copy(e.filePath(), target)) {
            return false;
        }
    }
    return true;
}
