/*
 * Checks the alerts that depend on the network: losing and regaining the connection, a changed
 * public address, and the reading of Linux route tables for a default route. Two kinds of time run
 * side by side. The fixture's clock, moved by hand, decides when a spell is long enough or a
 * lookup is due, while real waiting lets requests and replies pass through the event loop. Lookups
 * go to a small server on loopback.
 */
#include "Tests/Alerts/AlertFixture.h"

#include "Core/Alerts/PathMonitor.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

namespace {
// A loopback echo service: each request gets the next canned answer (status and body); none
// left, it keeps the connection open without a word.
struct EchoServer {
    QTcpServer server;
    QList<std::pair<int, QByteArray>> answers;
    int requests = 0;
    EchoServer() {
        // No port is given, so the system picks a free one and url() reads it back.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n")) return;
                    // Counted before looking for an answer, so a request that is left hanging
                    // shows up too.
                    ++requests;
                    if (answers.isEmpty()) return;
                    const auto [status, body] = answers.takeFirst();
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\n" +
                             "Content-Length: " + QByteArray::number(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body);
                    // Closes after the buffered reply has been sent, so the body is not cut off.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QString("http://127.0.0.1:%1/").arg(server.serverPort())); }
};

} // namespace

TEST(AlertConnectivity, OfflineSpells) {
    AlertFixture f;
    f.onlyRules({"internetDown"});
    // Looks first and moves the clock afterwards, so the first tick of a spell is at 0 s and the
    // clock stands one step past the last look.
    auto tick = [&](double seconds) {
        f.engine->evaluate(calm());
        f.advance(seconds);
    };
    f.engine->setOnline(false);
    for (int i = 0; i < 30; ++i) // 0 … 58 s
        tick(2);
    f.advance(-1); // 59 s after the first offline look
    // 59 s is short of the 60 s that make a loss, so neither a loss nor a return is reported.
    f.engine->setOnline(true);
    tick(2);
    EXPECT_TRUE(f.engine->events().isEmpty());

    // Five minutes offline at 2 s ticks: one loss at 60 s, then back.
    f.engine->setOnline(false);
    for (int i = 0; i <= 150; ++i)
        tick(2);
    EXPECT_EQ(f.titles(), QStringList{"Internet connection lost"});
    f.engine->setOnline(true);
    tick(2);
    EXPECT_EQ(f.titles(), (QStringList{"Back online", "Internet connection lost"}));
    EXPECT_EQ(f.engine->events().first().ruleID, "internetDown");
    EXPECT_EQ(f.posted.last().rule, "internetDown");

    // A second spell of two minutes: back online again, the loss held by its cool-down.
    f.engine->setOnline(false);
    // Looks run from 0 to 120 s. The return is announced because the spell was long enough,
    // whether or not its loss was posted.
    for (int i = 0; i <= 60; ++i)
        tick(2);
    f.engine->setOnline(true);
    tick(2);
    EXPECT_EQ(f.titles(), (QStringList{"Back online", "Back online", "Internet connection lost"}));
}

TEST(AlertConnectivity, SwitchedOffWhileOffline) {
    AlertFixture f;
    f.onlyRules({"internetDown"});
    f.engine->setOnline(false);
    f.engine->evaluate(calm());
    // While the rule is off, looks neither post nor clear the start of the spell. Switched on
    // again, the engine finds itself online after more than 60 s and announces the return, though
    // no loss was ever posted.
    f.settings.set("alert.internetDown.on", false);
    f.advance(30);
    f.engine->evaluate(calm());
    f.engine->setOnline(true);
    f.advance(40);
    f.engine->evaluate(calm());
    EXPECT_TRUE(f.engine->events().isEmpty());
    f.settings.set("alert.internetDown.on", true);
    f.engine->evaluate(calm()); // the stale spell, 70 s old, ends now
    EXPECT_EQ(f.titles(), QStringList{"Back online"});
}

TEST(AlertConnectivity, PublicAddressChanges) {
    EchoServer echo;
    // The address is needed while the fixture is being built, so the server is declared before it;
    // it also outlives the engine that way.
    AlertFixture f([&](AlertEngine::Options& o) { o.publicAddressUrl = echo.url(); });
    f.onlyRules({"ipChanged"});
    // An address is compared and shown in its one written form.
    echo.answers = {{200, "203.0.113.7\n"}, {200, "203.0.113.7"}, {200, " 2001:DB8:0::1 \r\n"}};
    // The first reply just sets the address, the second is the same without its line break, and
    // the third differs and alerts.
    for (int i = 0; i < 3; ++i) {
        f.engine->evaluate(calm());
        ASSERT_TRUE(Wait::until([&] { return echo.requests > i && echo.answers.size() < 3 - i; }));
        // A taken answer has been sent but perhaps not yet read by the engine. The pause lets it
        // arrive before the clock moves past the 300 s between lookups.
        QTest::qWait(100);
        f.advance(301);
    }
    EXPECT_EQ(echo.requests, 3);
    ASSERT_EQ(f.titles(), QStringList{"Public IP changed"});
    EXPECT_EQ(f.engine->events().first().body,
              "203.0.113.7 → 2001:db8::1. If you use a VPN, check it's still connected.");

    // Not within 300 s, and not while offline.
    f.advance(-2);
    f.engine->evaluate(calm());
    f.engine->setOnline(false);
    f.advance(400);
    f.engine->evaluate(calm());
    QTest::qWait(150);
    EXPECT_EQ(echo.requests, 3);
}

TEST(AlertConnectivity, RepliesThatAreNoAddress) {
    struct Case {
        const char* what;
        int status;
        QByteArray body;
    };
    // The server error carries a well-formed, different address, so it is the status that must
    // rule it out.
    const Case cases[] = {{"server error", 500, "198.51.100.9"},
                          {"too long", 200, QByteArray(80, '1')},
                          {"not an address", 200, "not an ip"},
                          {"empty", 200, ""}};
    for (const Case& c : cases) {
        EchoServer echo;
        AlertFixture f([&](AlertEngine::Options& o) { o.publicAddressUrl = echo.url(); });
        f.onlyRules({"ipChanged"});
        echo.answers = {{200, "198.51.100.1"}, {c.status, c.body}, {200, "198.51.100.1"}};
        for (int i = 0; i < 3; ++i) {
            f.engine->evaluate(calm());
            ASSERT_TRUE(Wait::until([&] { return echo.answers.size() < 3 - i; }));
            QTest::qWait(100);
            f.advance(301);
        }
        // The odd reply neither alerts nor replaces the address: the third equals the first.
        EXPECT_TRUE(f.engine->events().isEmpty()) << c.what;
    }
}

TEST(AlertConnectivity, SlowRepliesAndPrivacy) {
    EchoServer echo; // answers nothing
    AlertFixture f([&](AlertEngine::Options& o) {
        o.publicAddressUrl = echo.url();
        // Short enough that the 400 ms wait below outlasts it.
        o.publicAddressTimeoutMs = 200;
    });
    f.onlyRules({"ipChanged"});
    f.engine->evaluate(calm());
    ASSERT_TRUE(Wait::until([&] { return echo.requests == 1; }));
    QTest::qWait(400); // the transfer times out
    echo.answers = {{200, "198.51.100.2"}};
    f.advance(301);
    f.engine->evaluate(calm());
    ASSERT_TRUE(Wait::until([&] { return echo.answers.isEmpty(); }));
    EXPECT_EQ(echo.requests, 2);
    // The lookup that timed out left no address behind, so this reply is the first one and has
    // nothing to differ from.
    EXPECT_TRUE(f.engine->events().isEmpty());

    // The privacy setting stops the lookup although the rule is still on and 301 s have passed.
    f.settings.set("privacy.publicIP", false);
    f.advance(301);
    f.engine->evaluate(calm());
    QTest::qWait(150);
    EXPECT_EQ(echo.requests, 2);
}

// The offline switch holds for the alert as for every other lookup: a host that is no loopback
// address (a name, even one that means loopback) is never asked.
TEST(AlertConnectivity, OfflineAsksNoService) {
    // The variable must already be set when the tests start. The other tests reach their server
    // despite it because url() gives the literal 127.0.0.1.
    ASSERT_EQ(qgetenv("RURODIDA_OFFLINE"), "1");
    EchoServer echo;
    echo.answers = {{200, "198.51.100.3"}};
    AlertFixture f([&](AlertEngine::Options& o) {
        o.publicAddressUrl = QUrl(QString("http://localhost:%1/").arg(echo.server.serverPort()));
    });
    f.onlyRules({"ipChanged"});
    f.engine->evaluate(calm());
    QTest::qWait(300);
    EXPECT_EQ(echo.requests, 0);
}

TEST(PathMonitor, DefaultRoutes) {
    const QString header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // Destination and mask are both zero, which matches every address and so makes a default
    // route. The local row has a mask and reaches just its own network.
    const QString v4 = header + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const QString v4Local = header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const QString v6 = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                       "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n";
    // The destination is all zero here too, so that alone cannot decide: this row on lo must not
    // count as a way out.
    const QString v6Reject = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                             "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n";
    // Stands in for asking whether an interface is up, so the same table gives both answers.
    auto up = [](const QString&) { return true; };
    auto down = [](const QString&) { return false; };
    EXPECT_TRUE(PathMonitor::hasDefaultRoute(v4, "", up));
    EXPECT_FALSE(PathMonitor::hasDefaultRoute(v4, "", down));
    EXPECT_FALSE(PathMonitor::hasDefaultRoute(v4Local, v6Reject, up));
    EXPECT_TRUE(PathMonitor::hasDefaultRoute(v4Local, v6, up));
    EXPECT_FALSE(PathMonitor::hasDefaultRoute("", "", up));
}
