// The autostart entry that opens the program at login: written so it runs exactly this
// program, read back as the switch's state, and removed without touching anything else.
#include "Core/Onboarding/LoginItem.h"
#include "Core/Base/FileName.h"
#include "Tests/Support/HostileNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// Checks the login entry by switching it on and off at paths inside temporary folders, so the
// user's real autostart folder is never touched. setEnabled writes or removes the file, and
// isEnabled reads it back for a given program; an entry for one program counts as off for another.
// The remaining tests place a file, a link or similarly named neighbours there first and check
// that these are respected.
TEST(LoginItem, OnWritesAnEntryNamingThisProgramAndOffRemovesIt) {
    QTemporaryDir dir;
    // The autostart folder doesn't exist yet, so switching on has to create it.
    const QString path = dir.filePath("autostart/rurodida.desktop");
    // Spaces, percent signs, quotes and dollar signs have a special meaning in a desktop entry's
    // Exec line. Reading the entry back as on shows that they survive the round trip.
    for (const QString& exe :
         {QStringLiteral("/opt/My Apps/Rurodida"), QStringLiteral("/home/u/100% \"odd\"/$bin/Rurodida")}) {
        EXPECT_FALSE(LoginItem::isEnabled(exe, path));
        ASSERT_TRUE(LoginItem::setEnabled(exe, true, path)) << exe.toStdString();
        EXPECT_TRUE(LoginItem::isEnabled(exe, path)) << exe.toStdString();
        EXPECT_FALSE(LoginItem::isEnabled("/usr/bin/other", path));
        ASSERT_TRUE(LoginItem::setEnabled(exe, false, path));
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(LoginItem::isEnabled(exe, path));
        EXPECT_TRUE(LoginItem::setEnabled(exe, false, path)); // already off
    }
}

TEST(LoginItem, AHiddenEntryReadsOff) {
    QTemporaryDir dir;
    const QString path = dir.filePath("rurodida.desktop");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The entry names the right program, so only the added line can make it read as off.
    f.write((LoginItem::entryText("/opt/Rurodida") + "Hidden=true\n").toUtf8());
    f.close();
    EXPECT_FALSE(LoginItem::isEnabled("/opt/Rurodida", path));
}

TEST(LoginItem, ALinkInItsPlaceIsNeitherFollowedNorRemoved) {
    QTemporaryDir dir;
    const QString target = dir.filePath("elsewhere.desktop");
    const QByteArray text = LoginItem::entryText("/opt/Rurodida").toUtf8();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    const QString path = dir.filePath("rurodida.desktop");
    ASSERT_TRUE(QFile::link(target, path));
    // The file behind the link is a matching entry, so following the link would read as on.
    EXPECT_FALSE(LoginItem::isEnabled("/opt/Rurodida", path));
    EXPECT_FALSE(LoginItem::setEnabled("/opt/Rurodida", false, path));
    // Writing through the link would replace the target's text; the call must fail instead, and
    // the bytes compared below stay the same.
    EXPECT_FALSE(LoginItem::setEnabled("/opt/Other", true, path));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), text);
}

TEST(LoginItem, TheEntryLivesInTheConfigFoldersAutostart) {
    // Needs XDG_CONFIG_HOME to be set in the test's environment.
    EXPECT_EQ(LoginItem::entryPath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/rurodida.desktop");
}

// The entry written into a configuration folder whose name a lossy writer would garble: there,
// and nowhere else.
TEST(LoginItem, WritesIntoEveryHostileFolderByItsBytes) {
    QTemporaryDir dir;
    const QByteArray top = FileName::toBytes(dir.path());
    for (const HostileName& f : hostileFolders()) {
        SCOPED_TRACE(f.label);
        ::mkdir((top + '/' + f.rel).constData(), 0755);
        const QByteArray path = top + '/' + f.rel + "/autostart/rurodida.desktop";
        const QList<QByteArray> twins = plantTwins(path, "the user's own file");
        ASSERT_TRUE(LoginItem::setEnabled("/opt/Rurodida", true, FileName::fromBytes(path)));
        EXPECT_TRUE(LoginItem::isEnabled("/opt/Rurodida", FileName::fromBytes(path)));
        // Looks the file up by its raw bytes, independently of the class under test, so a name
        // garbled the same way on writing and reading would still be noticed.
        EXPECT_TRUE(bytesAt(path));
        for (const QByteArray& twin : twins)
            EXPECT_EQ(bytesAt(twin), QByteArray("the user's own file"));
        ASSERT_TRUE(LoginItem::setEnabled("/opt/Rurodida", false, FileName::fromBytes(path)));
        EXPECT_FALSE(bytesAt(path));
        for (const QByteArray& twin : twins)
            EXPECT_EQ(bytesAt(twin), QByteArray("the user's own file"));
    }
}
