// The desktop's entries beside lists that are no files: with a FIFO or a device link at each
// folder's mimeapps.list, defaults.list or mimeinfo.cache, entries are still read (as the desktop's
// library reads them, refusing what it refuses) and the library's own entry object, which would
// open those lists with a blocking open, is not made; the file is named.
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Desktop/DesktopAppInfo.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

using namespace Platform;

TEST(DesktopEntries, ListsThatAreNoFilesHoldNoReading) {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME"),
                  data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(config.isEmpty());
    ASSERT_FALSE(data.isEmpty());
    qputenv("XDG_DATA_DIRS", "/nonexistent");
    qputenv("XDG_CONFIG_DIRS", "/nonexistent");
    qputenv("XDG_CURRENT_DESKTOP", "Test:Other");
    const QString apps = data + "/applications";
    writeFixture(apps + "/shown.desktop", "[Desktop Entry]\nType=Application\nName=Shown\nName[de]=Gezeigt\n"
                                          "Exec=/usr/bin/true --flag %U\nIcon=shown-icon\n");
    writeFixture(apps + "/hidden.desktop",
                 "[Desktop Entry]\nType=Application\nName=Hidden\nExec=/usr/bin/true\nNoDisplay=true\n");
    writeFixture(apps + "/missing.desktop",
                 "[Desktop Entry]\nType=Application\nName=Missing\nExec=/no/such/program\n");
    writeFixture(
        apps + "/tryexec.desktop",
        "[Desktop Entry]\nType=Application\nName=Try\nTryExec=no-such-program-here\nExec=/usr/bin/true\n");
    writeFixture(apps + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org/\n");
    const QStringList fifos{config + "/mimeapps.list", config + "/test-mimeapps.list",
                            apps + "/mimeapps.list", apps + "/defaults.list", apps + "/mimeinfo.cache"};
    for (const QString& f : fifos)
        ASSERT_TRUE(makeFifo(f)) << f.toStdString();
    ASSERT_TRUE(QFile::link("/dev/zero", config + "/other-mimeapps.list"));
    FifoReleaser release(fifos);

    QElapsedTimer t;
    t.start();
    const QList<DesktopEntry> entries = desktopEntries({apps});
    EXPECT_LT(t.elapsed(), kWaitedOnAFifoMs);
    QStringList ids;
    for (const DesktopEntry& e : entries)
        ids << e.id;
    ids.sort();
    EXPECT_EQ(ids, QStringList({"hidden", "shown"}));
    for (const DesktopEntry& e : entries)
        if (e.id == "shown") {
            EXPECT_EQ(e.name, "Shown");
            EXPECT_EQ(e.icon, "shown-icon");
            EXPECT_EQ(e.program, "/usr/bin/true");
            EXPECT_EQ(e.fixedArgs, QStringList{"--flag"});
            EXPECT_TRUE(e.shown);
        } else {
            EXPECT_FALSE(e.shown);
        }

    QStringList unsafe = unsafeDesktopFiles(false);
    unsafe.sort();
    QStringList expected = fifos + QStringList{config + "/other-mimeapps.list"};
    expected.sort();
    EXPECT_EQ(unsafe, expected);
    t.restart();
    EXPECT_EQ(openDesktopAppInfo(apps + "/shown.desktop"), nullptr);
    EXPECT_LT(t.elapsed(), kWaitedOnAFifoMs);
}

TEST(DesktopEntries, EntryObjectIsMadeWhenTheListsAreFiles) {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    qputenv("XDG_DATA_DIRS", "/nonexistent");
    qputenv("XDG_CONFIG_DIRS", "/nonexistent");
    writeFixture(data + "/applications/mimeapps.list", "[Default Applications]\n");
    writeFixture(data + "/applications/shown.desktop",
                 "[Desktop Entry]\nType=Application\nName=Shown\nExec=/usr/bin/true\n");
    EXPECT_TRUE(unsafeDesktopFiles(true).isEmpty());
    // Kept for the test's life: the test does not link the library to release it.
    EXPECT_NE(openDesktopAppInfo(data + "/applications/shown.desktop"), nullptr);
}
