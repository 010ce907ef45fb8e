// The speed probe against a small HTTP server of the test's own on 127.0.0.1: paced downloads,
// counted uploads, error answers, a server that closes at once and one that never answers.
// Nothing leaves the loopback interface.
#include "Core/WiFi/SpeedProbe.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A minimal HTTP server on the test's own thread. It makes progress only while the event loop
// runs, as it does during Wait::until. The mode picks how it treats each connection or request,
// and uploaded adds up body bytes over all connections.
class LoopbackServer : public QObject {
public:
    enum class Mode { serve, notFound, closeAtOnce, silent };
    explicit LoopbackServer(Mode mode) : m_mode(mode) {
        // No port is given, so the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                if (m_mode == Mode::closeAtOnce) {
                    s->close();
                    s->deleteLater();
                    continue;
                }
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QString("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    // Each download's body and the pacing of its chunks.
    qint64 bodyBytes = 1'000'000;
    // 20 chunks at 50 ms spread a download over about a second, in pieces of 1,000,000 / 20 =
    // 50,000 bytes. bodyBytes has to divide evenly by chunks, or the bytes sent fall short of the
    // announced length.
    int chunks = 20, chunkMs = 50;
    qint64 uploaded = 0;

private:
    // What has to survive between reads of one socket: a head still lacking its blank line, and
    // the upload bytes still to come. While bodyLeft is above 0, arriving bytes are body, not a
    // new request.
    struct Conn {
        QByteArray head;
        qint64 bodyLeft = 0;
    };
    void serve(QTcpSocket* s) {
        Conn& c = m_conns[s];
        QByteArray in = s->readAll();
        // A read may end in the middle of a head, or hold the end of a body and the next request,
        // so the input is worked off piece by piece.
        while (!in.isEmpty()) {
            if (c.bodyLeft > 0) {
                const qint64 n = std::min<qint64>(c.bodyLeft, in.size());
                uploaded += n;
                c.bodyLeft -= n;
                in.remove(0, n);
                // The upload is answered once its last byte has arrived, so the client's timing
                // covers the whole body.
                if (c.bodyLeft == 0) s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                continue;
            }
            c.head += in;
            in.clear();
            const qsizetype end = c.head.indexOf("\r\n\r\n");
            // The blank line has not come yet; the partial head stays in c.head for the next read.
            if (end < 0) return;
            in = c.head.mid(end + 4);
            const QByteArray request = c.head.left(end);
            c.head.clear();
            if (m_mode == Mode::silent) return;
            answer(s, c, request);
        }
    }
    void answer(QTcpSocket* s, Conn& c, const QByteArray& request) {
        if (m_mode == Mode::notFound) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        if (request.startsWith("HEAD")) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        } else if (request.startsWith("GET")) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bodyBytes) + "\r\n\r\n");
            // A child of the socket, so pacing stops when the client disconnects and the socket is
            // deleted.
            auto* pace = new QTimer(s);
            auto left = std::make_shared<int>(chunks);
            connect(pace, &QTimer::timeout, s, [this, s, pace, left] {
                s->write(QByteArray(bodyBytes / chunks, 'd'));
                if (--*left == 0) pace->deleteLater();
            });
            pace->start(chunkMs);
        } else if (request.startsWith("POST")) {
            // The name with its colon is 15 characters long, and trimmed() drops the carriage
            // return that splitting at newlines leaves behind.
            for (const QByteArray& line : request.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    c.bodyLeft = line.mid(15).trimmed().toLongLong();
            // Without a body serve() never reaches the branch that answers an upload, so the
            // answer is sent here.
            if (c.bodyLeft == 0) s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        }
    }

    Mode m_mode;
    QTcpServer m_server;
    QHash<QTcpSocket*, Conn> m_conns;
};

// Runs one probe to its end. No value means that no summary came within 20 seconds, while an empty
// object means that the run ended and measured nothing. uploadBytes is overwritten whatever the
// caller passed.
std::optional<QJsonObject> measure(LoopbackServer& server, SpeedProbe::Options o = {}) {
    o.uploadBytes = 2'000'000;
    SpeedProbe probe(o);
    std::optional<QByteArray> got;
    probe.run(server.url(), [&](const QByteArray& summary) { got = summary; });
    Wait::until([&] { return got.has_value(); }, 20000);
    if (!got) return std::nullopt;
    return QJsonDocument::fromJson(*got).object();
}
} // namespace

TEST(SpeedProbe, PacedDownloadsAndCountedUploads) {
    LoopbackServer server(LoopbackServer::Mode::serve);
    const std::optional<QJsonObject> s = measure(server);
    ASSERT_TRUE(s);
    // 4 × 1,000,000 bytes over about one second: 32 Mbit/s.
    EXPECT_NEAR(s->value("dl_throughput").toDouble(), 32e6, 0.2 * 32e6);
    // Four uploads, each received to the last byte: 8,000,000 in total.
    EXPECT_EQ(server.uploaded, 4 * 2'000'000);
    EXPECT_GT(s->value("ul_throughput").toDouble(), 0);
    EXPECT_GT(s->value("base_rtt").toDouble(), 0);
    EXPECT_GT(s->value("responsiveness").toDouble(), 0);
}

// Failed requests must still end the run with a summary, and one without figures rather than with
// zeros.
TEST(SpeedProbe, ErrorAnswersAndClosedConnectionsMeasureNothing) {
    for (auto mode : {LoopbackServer::Mode::notFound, LoopbackServer::Mode::closeAtOnce}) {
        LoopbackServer server(mode);
        const std::optional<QJsonObject> s = measure(server);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isEmpty()) << QJsonDocument(*s).toJson().toStdString();
    }
}

TEST(SpeedProbe, ASilentServerStopsAtTheCap) {
    LoopbackServer server(LoopbackServer::Mode::silent);
    SpeedProbe::Options o;
    o.capMs = 300;
    const std::optional<QJsonObject> s = measure(server, o);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->value("dl_throughput").toDouble(), 0);
    EXPECT_EQ(s->value("ul_throughput").toDouble(), 0);
}

// An address that is refused still gets its callback, with no bytes at all rather than an empty
// JSON object, so a caller waiting for the end is not left hanging.
TEST(SpeedProbe, OnlyHttpAddressesAreUsed) {
    for (const char* bad : {"ftp://127.0.0.1/", "127.0.0.1", "", "file:///etc/passwd"}) {
        SpeedProbe probe;
        std::optional<QByteArray> got;
        probe.run(bad, [&](const QByteArray& summary) { got = summary; });
        ASSERT_TRUE(Wait::until([&] { return got.has_value(); })) << bad;
        EXPECT_TRUE(got->isEmpty()) << bad;
    }
}

// The developers' server script serves a whole run: all three figures come back.
TEST(SpeedProbe, TheServerScriptServesARun) {
    // Borrows a free port from the system and releases it again, because the script takes its port
    // as an argument.
    QTcpServer probePort;
    ASSERT_TRUE(probePort.listen(QHostAddress::LocalHost));
    const quint16 port = probePort.serverPort();
    probePort.close();
    QProcess server;
    server.start("/usr/bin/python3", {fixture("../../scripts/speedtest-server"), QString::number(port)});
    ASSERT_TRUE(server.waitForStarted(5000));
    // The script's first output is the sign to go on; probing earlier could find nobody listening.
    ASSERT_TRUE(server.waitForReadyRead(10000)) << "the server script did not start";
    SpeedProbe::Options o;
    o.streamMs = 400;
    o.uploadBytes = 64 << 20;
    SpeedProbe probe(o);
    std::optional<QByteArray> got;
    probe.run(QString("http://127.0.0.1:%1/").arg(port), [&](const QByteArray& summary) { got = summary; });
    ASSERT_TRUE(Wait::until([&] { return got.has_value(); }, 20000));
    const QJsonObject s = QJsonDocument::fromJson(*got).object();
    EXPECT_GT(s.value("dl_throughput").toDouble(), 0);
    EXPECT_GT(s.value("ul_throughput").toDouble(), 0);
    EXPECT_GT(s.value("responsiveness").toDouble(), 0);
    EXPECT_GT(s.value("base_rtt").toDouble(), 0);
    // The script is stopped here and waited for, so that the process has ended before its QProcess
    // is destroyed.
    server.kill();
    server.waitForFinished(5000);
}
