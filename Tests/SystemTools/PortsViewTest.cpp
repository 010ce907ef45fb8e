// The Ports & Dev Servers screen over fixed rows: the four figures count processes once, the
// Open and Stop buttons follow the rules, and a stop is asked first and then reloads.
#include "Core/SystemTools/PortsPage.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include <QQmlContext>

#include <gtest/gtest.h>

namespace {
// A project also fills projectPath, so "shop-api" gives "/home/me/code/shop-api". Without a
// project both fields stay as ListeningPort sets them, which is what separates the rows in the
// folder button count.
ListeningPort row(int pid, qint64 port, const QString& command, const QString& path, bool dev, double memory,
                  std::optional<QString> project = {}) {
    ListeningPort p;
    p.pid = pid;
    p.port = port;
    p.command = command;
    p.path = path;
    p.isDevServer = dev;
    p.memory = memory;
    p.address = "127.0.0.1";
    p.uptime = "2d 1h";
    p.project = project;
    if (project) p.projectPath = "/home/me/code/" + *project;
    return p;
}
} // namespace

TEST(PortsView, FiguresButtonsAndTheStop) {
    // Pid 501 holds two ports, so rows and processes give different figures: 4 listening rows, but
    // 1 server and 1 idle process. The memory figure leaves out java and sshd, since 150 MB plus
    // their 10e6 and 5e6 bytes would read about 164 MB.
    QList<ListeningPort> rows = {row(501, 3000, "node", "/usr/bin/node", true, 150 * 1048576.0, "shop-api"),
                                 row(501, 9229, "node", "/usr/bin/node", true, 150 * 1048576.0, "shop-api"),
                                 row(600, 8080, "java", "/opt/java", false, 10e6),
                                 row(700, 22, "sshd", "/usr/sbin/sshd", false, 5e6)};
    rows[0].idle = rows[1].idle = true;
    int loads = 0;
    QList<int> stopped;
    PortsPage::Options o;
    o.load = [&] {
        ++loads;
        return rows;
    };
    o.stop = [&](const ListeningPort& p) {
        stopped << p.pid;
        return true;
    };
    // The work runs inside the call, so a load or stop handed to the background has ended when the
    // call returns and no thread touches loads or stopped.
    o.background = [](std::function<void()> work) { work(); };
    o.reloadAfterStopMs = 10;
    // The page is declared before the harness and so is destroyed after it; the QML engine holds a
    // bare pointer to the page.
    PortsPage page(o);
    QmlHarness h;
    // The name must exist before the QML is loaded, because the view binds its page to testPage
    // while it is created.
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nPortsView { page: testPage }", {1000, 700});
    ASSERT_NE(root, nullptr);
    h.settle();
    const QVariantMap f = page.figures();
    EXPECT_EQ(f.value("listening").toInt(), 4);
    EXPECT_EQ(f.value("servers").toInt(), 1);
    EXPECT_EQ(f.value("idle").toInt(), 1);
    EXPECT_EQ(f.value("memory").toString(), "150 MB"); // node's memory once, though two rows

    // Hidden buttons may still exist as items, so the count goes by visibility and not by how many
    // items carry the name.
    auto visibleCount = [&](const char* name) {
        int n = 0;
        for (QQuickItem* i : itemsNamed(root, name))
            n += i->isVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(visibleCount("openButton"), 3);   // the two node rows and 8080; not 22
    EXPECT_EQ(visibleCount("stopButton"), 3);   // not /usr/sbin/sshd
    EXPECT_EQ(visibleCount("folderButton"), 2); // rows with a project
    EXPECT_EQ(visibleCount("idlePill"), 2);

    // The key is pid and port joined by a dash, which tells the two rows of pid 501 apart.
    page.askStop("501-3000");
    EXPECT_EQ(page.confirm().value("title").toString(), "Stop shop-api?");
    EXPECT_EQ(page.confirm().value("message").toString(), "Port 3000 and 150 MB of memory will be freed.");
    // Taken after the question is asked, so that just a load caused by the confirmed stop can end
    // the wait below.
    const int before = loads;
    page.confirmStop();
    EXPECT_EQ(stopped, QList<int>{501});
    EXPECT_TRUE(page.confirm().isEmpty());
    ASSERT_TRUE(Wait::until([&] { return loads > before; }));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Stopping the last server leaves the sentence that nothing listens, and no empty list under it.
TEST(PortsView, StoppingTheLastServerLeavesNoEmptyList) {
    QList<ListeningPort> rows = {row(501, 3000, "node", "/usr/bin/node", true, 1e8, "shop-api")};
    PortsPage::Options o;
    o.load = [&] { return rows; };
    o.stop = [&](const ListeningPort&) {
        // The load above reads the same list by reference, so the reload after the stop finds no
        // rows.
        rows.clear();
        return true;
    };
    o.background = [](std::function<void()> work) { work(); };
    o.reloadAfterStopMs = 10;
    PortsPage page(o);
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nPortsView { page: testPage }", {1000, 700});
    ASSERT_NE(root, nullptr);
    h.settle();
    EXPECT_TRUE(findItem(root, "listeningCard")->isVisible());
    EXPECT_FALSE(findItem(root, "emptyCard")->isVisible());
    // The click raises the question and Return accepts it, so this goes through the keyboard and
    // not through confirmStop().
    clickItem(h, itemsNamed(root, "stopButton").value(0));
    QTest::keyClick(h.window(), Qt::Key_Return);
    // The rows empty first and the view follows, hence the wait on the page and then a settle
    // before the cards are looked at.
    ASSERT_TRUE(Wait::until([&] { return page.portRows().isEmpty(); }));
    h.settle();
    EXPECT_FALSE(findItem(root, "listeningCard")->isVisible());
    EXPECT_TRUE(findItem(root, "emptyCard")->isVisible());
}
