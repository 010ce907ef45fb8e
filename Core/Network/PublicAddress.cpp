/*
 * Asks a web service for a short text answer and accepts it only as an IP address. fetch() checks
 * the host, sends the GET and passes status and body to accept(), which decides. Both ways to the
 * callback are tied to this object, so it is not called once the object is destroyed.
 */
#include "Core/Network/PublicAddress.h"

#include "Platform/Tools/Offline.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

PublicAddress::PublicAddress(QObject* parent) : PublicAddress(Options{}, parent) {}

PublicAddress::PublicAddress(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_manager(new QNetworkAccessManager(this)) {}

PublicAddress::~PublicAddress() = default;

std::optional<QString> PublicAddress::accept(int status, const QByteArray& body) {
    if (status != 200 || body.size() > maxBody) return std::nullopt;
    const QString text = QString::fromUtf8(body).trimmed();
    QHostAddress address;
    if (text.isEmpty() || !address.setAddress(text)) return std::nullopt;
    // Spellings of one address come out alike: "2001:DB8:0:0:0:0:0:1" with a line break after it
    // becomes "2001:db8::1".
    return address.toString();
}

void PublicAddress::fetch(std::function<void(std::optional<QString>)> done) {
    if (!Platform::mayContact(m_options.url.host())) {
        // Put off to the event loop, so a refusal too arrives after fetch() has returned.
        QTimer::singleShot(0, this, [done] { done(std::nullopt); });
        return;
    }
    QNetworkRequest request(m_options.url);
    // Never on to a plain-text address, and never wait forever for a silent service.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_options.timeoutMs);
    if (!m_options.caCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_options.caCertificates);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = m_manager->get(request);
    // More than the limit is as good as garbage; stop reading once it is exceeded.
    connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        // abort() makes the reply finish with an error, so the caller still gets its answer, none,
        // from the handler below.
        if (reply->bytesAvailable() > maxBody) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            done(std::nullopt);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // One byte past the limit is enough for accept() to tell a 65-byte body from a full
        // 64-byte one.
        done(accept(status, reply->read(maxBody + 1)));
    });
}
