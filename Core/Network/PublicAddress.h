#pragma once
// The machine's address as websites see it, asked of a plain-text what-is-my-address service
// only when the user clicks "Show". Only a well-formed address is kept; anything else is none.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

class PublicAddress : public QObject {
    Q_OBJECT
public:
    static inline const QUrl serviceUrl = QUrl(QStringLiteral("https://api.ipify.org/"));
    static constexpr int timeoutMs = 10000;
    static constexpr qsizetype maxBody = 64;

    struct Options {
        QUrl url = serviceUrl;
        int timeoutMs = PublicAddress::timeoutMs;
        // Extra trusted roots (tests run their own server); empty: the system's.
        QList<QSslCertificate> caCertificates;
    };

    explicit PublicAddress(QObject* parent = nullptr);
    PublicAddress(Options options, QObject* parent = nullptr);
    ~PublicAddress() override;

    // One GET; `done` runs on this object's thread with the address in canonical form, or none.
    // With the offline switch on (or a host that may not be contacted) it fails at once.
    void fetch(std::function<void(std::optional<QString>)> done);

    // What an answer counts as: status 200, at most 64 bytes, the trimmed text an address.
    static std::optional<QString> accept(int status, const QByteArray& body);

private:
    Options m_options;
    QNetworkAccessManager* m_manager = nullptr;
};
