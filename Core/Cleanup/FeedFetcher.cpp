/*
 * Downloads one https resource into memory and hands the caller either the whole body or nothing.
 * The address is checked before the request and again at each redirect, and the size is checked as
 * data arrives. These checks and the final handler share a body and a refusal flag that belong to
 * the single request, so several fetches can run at once.
 */
#include "Core/Cleanup/FeedFetcher.h"

#include "Platform/Tools/Offline.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <memory>

FeedFetcher::FeedFetcher(QObject* parent) : FeedFetcher(Options(), parent) {}

FeedFetcher::FeedFetcher(Options options, QObject* parent)
    : QObject(parent), m_o(std::move(options)), m_nam(new QNetworkAccessManager(this)) {}

bool FeedFetcher::mayFetch(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
           Platform::mayContact(url.host());
}

// A refused address calls done before fetch returns; otherwise done runs later from the event
// loop, so callers must cope with both orders.
void FeedFetcher::fetch(const QUrl& url, Done done) {
    if (!mayFetch(url)) {
        done(std::nullopt);
        return;
    }
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(m_o.timeoutMs);
    if (!m_o.extraAuthorities.isEmpty()) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.addCaCertificates(m_o.extraAuthorities);
        req.setSslConfiguration(conf);
    }
    QNetworkReply* reply = m_nam->get(req);
    auto body = std::make_shared<QByteArray>();
    auto refused = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::redirected, reply, [reply, refused](const QUrl& to) {
        // The redirect policy only rules out a step down from https, so the new host needs its own
        // check here.
        if (!mayFetch(to)) {
            *refused = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [this, reply, body, refused] {
        *body += reply->readAll();
        if (body->size() > m_o.maxBytes) {
            *refused = true;
            reply->abort();
        }
    });
    // With the fetcher as context, done is not called once the fetcher is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, body, refused, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Replies such as 204 carry no network error, hence the separate test for 200.
        if (*refused || reply->error() != QNetworkReply::NoError || status != 200) {
            done(std::nullopt);
            return;
        }
        *body += reply->readAll();
        done(*body);
    });
}
