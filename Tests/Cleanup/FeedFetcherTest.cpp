/*
 * Runs FeedFetcher against an HTTPS server on the loopback address, with a certificate made by
 * openssl during the test. The server picks its answer by the request path, and fetchNow turns the
 * callback of a fetch into a plain return value by running an event loop. One good answer is
 * followed by the answers that must yield no body, and at the end a fetcher without the
 * certificate is refused. Client and server share one thread, so the event loop has to run for
 * either to make progress.
 */
#include "Core/Cleanup/FeedFetcher.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// A loopback HTTPS server with a certificate made for this run; it answers by path.
class LoopbackFeeds : public QObject {
public:
    QSslServer server;
    // The head of the latest complete request, kept so that the test can check the headers the
    // fetcher sends.
    QByteArray lastRequest;
    bool listening = false;

    explicit LoopbackFeeds(const QString& certFile, const QString& keyFile) {
        QFile c(certFile), k(keyFile);
        // An unreadable file leaves listening false, which the test checks before it fetches
        // anything.
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) return;
        cert = QSslCertificate(c.readAll());
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(cert);
        // The key type has to match the elliptic-curve key that openssl is asked for; read as
        // another type the key would be null and no handshake could succeed.
        conf.setPrivateKey(QSslKey(k.readAll(), QSsl::Ec));
        server.setSslConfiguration(conf);
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (auto* s = qobject_cast<QSslSocket*>(server.nextPendingConnection())) {
                // A request may arrive in several pieces, so each connection collects its own. The
                // buffer is freed together with its socket.
                auto* buffer = new QByteArray;
                connect(s, &QObject::destroyed, [buffer] { delete buffer; });
                connect(s, &QSslSocket::readyRead, this, [this, s, buffer] {
                    *buffer += s->readAll();
                    // The headers end at the first blank line; until then there is nothing to
                    // answer.
                    if (!buffer->contains("\r\n\r\n")) return;
                    lastRequest = *buffer;
                    // In "GET /ok HTTP/1.1" the second word is the path, "/ok".
                    respond(s, buffer->split(' ').value(1));
                });
                connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port, which url() reads back. Two runs at the same
        // time therefore do not collide.
        listening = server.listen(QHostAddress::LocalHost, 0);
    }
    QSslCertificate cert;
    QString url(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

private:
    void respond(QSslSocket* s, const QByteArray& path) {
        // Each header passed in has to end with its own line break, because the blank line that
        // closes the head is added right after it.
        const auto reply = [s](const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
            s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n" + headers + "\r\n" + body);
            // Closing waits until the pending bytes are written, so the 3 MiB answer is not cut
            // short by this call.
            s->disconnectFromHost();
        };
        if (path == "/ok")
            reply("200 OK", "Content-Type: application/xml\r\n", "<rss/>");
        else if (path == "/missing")
            reply("404 Not Found", {}, "gone");
        else if (path == "/redirect")
            reply("302 Found",
                  "Location: http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/ok\r\n", {});
        else if (path == "/big")
            reply("200 OK", {}, QByteArray(3 * 1024 * 1024, 'x'));
        // "/silent" never answers.
    }
};

// The outer optional tells whether the callback ran and the inner one whether it brought a body. A
// refused fetch is therefore a value that holds an empty optional, and a fetch that never
// completed is empty itself.
std::optional<std::optional<QByteArray>> fetchNow(FeedFetcher& f, const QString& url) {
    std::optional<std::optional<QByteArray>> got;
    QEventLoop loop;
    f.fetch(QUrl(url), [&](std::optional<QByteArray> body) {
        got = std::move(body);
        loop.quit();
    });
    // The callback may already have run inside fetch. Its quit would then have come before the
    // loop started, and entering the loop now would wait for the full 20 seconds.
    if (!got) {
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return got;
}
} // namespace

TEST(FeedFetcherTest, LoopbackFeedsOverHttpsOnly) {
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty()) GTEST_SKIP() << "no openssl to make the test certificate";
    QTemporaryDir dir;
    QProcess make;
    make.start(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                         "-nodes", "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"),
                         "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    LoopbackFeeds feeds(dir.filePath("cert.pem"), dir.filePath("key.pem"));
    ASSERT_TRUE(feeds.listening);

    FeedFetcher::Options o;
    o.extraAuthorities = {feeds.cert};
    // Four seconds end the silent case well before the 20 seconds after which fetchNow gives up.
    o.timeoutMs = 4000;
    FeedFetcher fetcher(o, nullptr);

    auto got = fetchNow(fetcher, feeds.url("/ok"));
    ASSERT_TRUE(got);
    ASSERT_TRUE(*got);
    EXPECT_EQ(**got, "<rss/>");
    EXPECT_TRUE(feeds.lastRequest.contains("User-Agent: Rurodida/1.0 (update check)\r\n"));

    // Each of these must complete without a body, for a different reason: the status, the
    // redirect's scheme, the size, the time, the scheme or the host.
    const struct {
        const char* what;
        QString url;
    } refused[] = {
        {"404", feeds.url("/missing")},
        {"redirect to http", feeds.url("/redirect")},
        {"3 MiB", feeds.url("/big")},
        {"silent", feeds.url("/silent")},
        {"plain http", QStringLiteral("http://127.0.0.1:%1/ok").arg(feeds.server.serverPort())},
        {"not loopback while offline", QStringLiteral("https://example.invalid/ok")},
    };
    for (const auto& r : refused) {
        got = fetchNow(fetcher, r.url);
        ASSERT_TRUE(got) << r.what; // every fetch completes
        EXPECT_FALSE(*got) << r.what;
    }
    // Without the test's certificate the server is not trusted.
    FeedFetcher strict;
    // The same address succeeded above, so the missing trust in the certificate is the only
    // difference.
    got = fetchNow(strict, feeds.url("/ok"));
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
}
