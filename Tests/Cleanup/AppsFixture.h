/*
 * Supplies AppsScanner options whose folders all lie under one temporary directory and whose
 * actions are lambdas that record instead of act. A test lays out files with entry() and write(),
 * registers tool output with answer(), and hands options() to the code under test. The lambdas
 * look up answers and exits when they are called, so answers may be added after options() was
 * built. They capture this, so the options must not be used after the fixture is gone.
 */
#pragma once
// A fixture machine for the apps list: system and user application folders, a Flatpak
// installation, a dpkg info folder whose lists name the fixture's files, and the package
// tools faked from fixture texts with every call recorded.
#include "Core/Cleanup/AppsScanner.h"
#include "Core/Cleanup/PackageTexts.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

// The names of a list of apps, in order.
inline QStringList names(const QList<InstalledApp>& apps) {
    QStringList out;
    for (const InstalledApp& a : apps)
        out << a.name;
    return out;
}

// GoogleTest builds a new object for each test, so the records start empty and the temporary
// directory is not shared.
class AppsFixture : public ::testing::Test {
protected:
    QTemporaryDir dir{QDir::tempPath() + "/rurodida-apps-XXXXXX"};
    QList<QStringList> calls;        // every tool run: path, then arguments
    QHash<QString, QString> answers; // "path arg…" → output
    QHash<QString, int> exits;       // "path arg…" → exit status (default 0)
    QList<std::pair<QString, QStringList>> adminRuns;
    int adminExit = 0;
    bool adminStarts = true; // false: the administrator prompt is not installed
    QStringList trashed;

    QString path(const QString& rel) const { return dir.path() + "/" + rel; }
    // The empty case is separate so that the home folder itself has no trailing slash.
    QString home(const QString& rel = {}) const { return rel.isEmpty() ? path("home") : path("home/" + rel); }

public:
    static QString text(const QString& name) {
        // An unreadable fixture text gives an empty string, so it shows up later as missing
        // results and not as an open error.
        QFile f(fixture("apps/" + name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

protected:
    QString write(const QString& file, const QByteArray& content) {
        writeFixture(file, content);
        return file;
    }
    // The extra lines land in the same group after Name, and each has to bring its own newline.
    QString entry(const QString& file, const QString& name, const QString& extra = {}) {
        return write(file, ("[Desktop Entry]\nType=Application\nName=" + name + "\n" + extra).toUtf8());
    }

    AppsScanner::Options options() {
        AppsScanner::Options o;
        o.home = home();
        o.dataHome = home(".local/share");
        o.cacheHome = home(".cache");
        o.configHome = home(".config");
        o.stateHome = home(".local/state");
        o.applicationDirs = {path("usr/share/applications"), path("flatpak/exports/share/applications"),
                             path("snapd/desktop/applications"), home(".local/share/applications")};
        o.snapEntries = path("snapd/desktop/applications");
        o.snapFiles = path("snapd/snaps");
        // The flag marks a system-wide installation: true for the shared folder, false for the one
        // in home.
        o.flatpaks = {{path("flatpak"), true}, {home(".local/share/flatpak"), false}};
        o.dpkgInfo = path("dpkg/info");
        // This folder is not created, so no app appears to be running unless a test sets another
        // procRoot.
        o.procRoot = path("no-proc");
        o.uid = 1000;
        o.locale = "C.UTF-8";
        o.runTool = [this](const QString& tool, const QStringList& args, int) {
            calls.append(QStringList{tool} + args);
            // The key must be joined just as in answer(). A command without an answer still counts
            // as started, with exit status 0 and empty output.
            const QString key = (QStringList{tool} + args).join(' ');
            Platform::ToolResult r;
            r.started = true;
            r.exitCode = exits.value(key, 0);
            r.output = answers.value(key);
            return r;
        };
        o.runAdmin = [this](const QString& script, const QStringList& params) {
            adminRuns.append({script, params});
            Platform::ToolResult r;
            r.started = adminStarts;
            r.exitCode = adminStarts ? adminExit : -1;
            return r;
        };
        o.moveToTrash = [this](const QString& p) {
            // Only the path is noted; the file stays where it is.
            trashed << p;
            return true;
        };
        o.terminate = [](qint32, quint64) {};
        o.sizeOf = [](const QString& p) { return qint64(QFileInfo(p).size()); };
        return o;
    }

    static QStringList dpkgQuery() {
        return QStringList{"/usr/bin/dpkg-query"} + PackageTexts::dpkgQueryArgs();
    }
    // Sets output and status together, so a later call for the same command replaces both.
    void answer(const QStringList& argv, const QString& output, int exit = 0) {
        answers.insert(argv.join(' '), output);
        exits.insert(argv.join(' '), exit);
    }
};
