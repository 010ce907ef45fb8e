#pragma once
// A machine made of files for the security check: proc, sys and etc trees in a temporary folder,
// recorded tool answers and a fake service manager.
#include "Core/Security/Security.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SecurityFixture : public ::testing::Test {
public:
    QTemporaryDir dir;
    QHash<QString, QString> tools; // conventional path → output (absent: cannot start)
    QHash<QString, QString> units; // unit → ActiveState
    bool serviceManager = true;    // false: the bus cannot be asked
    QStringList programs;          // executables that exist
    bool root = false;
    bool backups = false;

    QString path(const QString& rel) const { return dir.path() + "/" + rel; }
    void write(const QString& rel, const QByteArray& bytes) { writeFixture(path(rel), bytes); }
    void link(const QString& target, const QString& rel) {
        QDir().mkpath(QFileInfo(path(rel)).path());
        ASSERT_TRUE(QFile::link(path(target), path(rel)));
    }

    Security::Options options() {
        Security::Options o;
        o.procRoot = path("proc");
        o.sysRoot = path("sys");
        o.etcRoot = path("etc");
        o.run = [this](const QString& p, const QStringList&) {
            Platform::ToolResult r;
            if (!tools.contains(p)) return r;
            r.started = true;
            r.exitCode = 0;
            r.output = tools.value(p);
            return r;
        };
        o.unitState = [this](const QString& u) -> std::optional<QString> {
            if (!serviceManager) return std::nullopt;
            return units.value(u, "inactive");
        };
        o.programExists = [this](const QString& p) { return programs.contains(p); };
        o.isRoot = [this] { return root; };
        o.backupConfigured = [this] { return backups; };
        return o;
    }

    SecurityCheck row(const QString& title) {
        for (const SecurityCheck& c : Security::run(options()))
            if (c.title == title) return c;
        ADD_FAILURE() << "no row " << title.toStdString();
        return {};
    }
};
