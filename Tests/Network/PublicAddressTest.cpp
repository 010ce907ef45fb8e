// The public-address lookup: what counts as an answer, and a real HTTPS exchange with a
// loopback server whose certificate the test makes, for each way the service can go wrong.
#include "Core/Network/PublicAddress.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// Checks the public-address lookup in two steps: first the rule that judges a status and body on
// their own, then whole fetches against a local TLS server. Server writes one prepared response
// per connection, and fetch runs a lookup against it and waits for the callback. Server and lookup
// work through signals on the test's own thread, so the event loop must keep turning while a test
// waits. The response has to be set before each fetch, because an empty one means silence.
TEST(PublicAddress, AcceptsOnlyAnAddress) {
    // Surrounding white space is trimmed and the address is rewritten in its standard form, so
    // "2001:DB8::0001" becomes "2001:db8::1". A valid address with a status of 404 is still
    // refused.
    struct Case {
        int status;
        QByteArray body;
        std::optional<QString> shown;
    } cases[] = {
        {200, "203.0.113.7\n", QStringLiteral("203.0.113.7")},
        {200, " 2001:DB8::0001 ", QStringLiteral("2001:db8::1")},
        {404, "203.0.113.7", std::nullopt},
        {200, QByteArray(54, ' ') + "203.0.113.7", std::nullopt}, // 65 bytes
        {200, "<html>", std::nullopt},
        {200, "", std::nullopt},
        {200, "example.com", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PublicAddress::accept(c.status, c.body), c.shown) << c.body.constData();
    // 53 + 11 = 64 bytes is the longest body accepted. The length counts before trimming;
    // otherwise the 65-byte case would pass too.
    EXPECT_EQ(PublicAddress::accept(200, QByteArray(53, ' ') + "203.0.113.7"), QStringLiteral("203.0.113.7"));
    EXPECT_EQ(PublicAddress::serviceUrl.scheme(), "https");
}

namespace {
// A one-answer HTTPS server on 127.0.0.1 with a certificate made for this run.
class Server {
public:
    // On any failure the constructor returns early and ready stays false, so the test can skip on
    // a machine without a usable openssl.
    explicit Server(const QString& dir) {
        const QString key = dir + "/key.pem", cert = dir + "/cert.pem";
        QProcess openssl;
        openssl.start("/usr/bin/openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                           "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                           "-keyout", key, "-out", cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
        QFile k(key), c(cert);
        if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly)) return;
        certificate = QSslCertificate(c.readAll());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificate);
        ssl.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
        // Set before listen, so that the very first connection is already offered the certificate.
        server.setSslConfiguration(ssl);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [this] {
            auto* socket = qobject_cast<QSslSocket*>(server.nextPendingConnection());
            if (!socket) return;
            // A request may arrive in pieces, so the text is collected until the blank line that
            // ends the headers. With no response prepared, the handler returns and leaves the
            // connection open.
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n") || response.isEmpty()) return;
                socket->write(response);
                socket->flush();
                socket->disconnectFromHost();
            });
        });
        // No port is given, so the system picks a free one; url() can name it only after this
        // call.
        ready = server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())); }
    // extra holds complete header lines, each with its own "\r\n", because the blank line that
    // ends the headers follows directly after it.
    void answer(int status, const QByteArray& body, const QByteArray& extra = {}) {
        response = "HTTP/1.1 " + QByteArray::number(status) +
                   " X\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    bool ready = false;
    QSslServer server;
    QSslCertificate certificate;
    QByteArray request;
    QByteArray response; // empty: the server stays silent
};

// The outer optional tells whether the callback ran at all, the inner one whether it brought an
// address. A test must check the outer one before it reads the inner one.
std::optional<std::optional<QString>> fetch(Server& server, int timeoutMs = 5000) {
    // The server's certificate signs itself, so the lookup has to be given it or the TLS handshake
    // would fail.
    PublicAddress lookup({server.url(), timeoutMs, {server.certificate}});
    std::optional<std::optional<QString>> result;
    lookup.fetch([&](std::optional<QString> a) { result = a; });
    if (!Wait::until([&] { return result.has_value(); }, 15000)) return std::nullopt;
    return result;
}
} // namespace

TEST(PublicAddress, AnswersOfALoopbackService) {
    QTemporaryDir dir;
    Server server(dir.path());
    if (!QSslSocket::supportsSsl() || !server.ready) GTEST_SKIP() << "no TLS here";

    struct Case {
        int status;
        QByteArray body;
        QByteArray extra;
        std::optional<QString> shown;
    } cases[] = {
        {200, "203.0.113.7\n", {}, QStringLiteral("203.0.113.7")},
        {404, "203.0.113.7", {}, std::nullopt},
        {200, QByteArray(54, ' ') + "203.0.113.7", {}, std::nullopt},
        {200, "<html>", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        server.answer(c.status, c.body, c.extra);
        auto result = fetch(server);
        ASSERT_TRUE(result) << c.body.constData();
        EXPECT_EQ(*result, c.shown) << c.body.constData();
        EXPECT_TRUE(server.request.startsWith("GET / HTTP/1.1\r\n"));
        // The request text accumulates over connections; without this, the next check would see
        // the old request again.
        server.request.clear();
    }

    // Sent on to plain http, where an address waits: refused, never followed.
    QTcpServer plainServer;
    ASSERT_TRUE(plainServer.listen(QHostAddress::LocalHost));
    // Answers with a well-formed address, so a lookup that followed the redirect would return a
    // value and fail the last check below.
    QObject::connect(&plainServer, &QTcpServer::pendingConnectionAvailable, &plainServer, [&plainServer] {
        QTcpSocket* socket = plainServer.nextPendingConnection();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n203.0.113.9");
        socket->disconnectFromHost();
    });
    const QByteArray plain =
        "Location: http://127.0.0.1:" + QByteArray::number(plainServer.serverPort()) + "/\r\n";
    server.answer(302, {}, plain);
    auto redirected = fetch(server);
    ASSERT_TRUE(redirected);
    EXPECT_FALSE(*redirected);

    // A service that never answers gives up after the transfer limit.
    server.response.clear();
    // The 300 ms limit lies far below the 15 s that fetch waits, so a value here means the lookup
    // gave up by itself.
    auto silent = fetch(server, 300);
    ASSERT_TRUE(silent);
    EXPECT_FALSE(*silent);
}
