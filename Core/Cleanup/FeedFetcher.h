#pragma once
// One GET of an update feed: https only (and no redirect to anything less), status 200, a body
// of at most 2 MiB, 12 s of silence at most, never from the local cache. The completion runs
// once on the thread that owns the fetcher (the main thread).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

class FeedFetcher : public QObject {
    Q_OBJECT
public:
    struct Options {
        QList<QSslCertificate> extraAuthorities; // tests trust their own certificate
        int timeoutMs = 12000;
        qint64 maxBytes = 2 * 1024 * 1024;
    };
    using Done = std::function<void(std::optional<QByteArray>)>;

    explicit FeedFetcher(QObject* parent = nullptr);
    FeedFetcher(Options options, QObject* parent);
    void fetch(const QUrl& url, Done done);
    static constexpr const char* kUserAgent = "Rurodida/1.0 (update check)";
    // https with a host, and a host the offline switch lets us reach.
    static bool mayFetch(const QUrl& url);

private:
    Options m_o;
    QNetworkAccessManager* m_nam;
};
