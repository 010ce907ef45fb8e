#include "Core/WiFi/SpeedProbe.h"

#include "Platform/Tools/Offline.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace {
// Each upload posts this body again and again until its stage ends. One block, shared by every
// stream and handed to the socket as it is: nothing is generated or copied per request.
constexpr qint64 kUploadBlock = qint64(16) << 20;
// How far the network thread may read ahead of us on each download.
constexpr qint64 kReadAhead = qint64(4) << 20;

bool usableScheme(const QUrl& u) {
    return u.scheme() == "http" || u.scheme() == "https";
}

// A redirect may not leave TLS, and offline it may not leave the machine.
bool mayFollow(const QUrl& from, const QUrl& to) {
    if (!usableScheme(to) || to.host().isEmpty()) return false;
    if (from.scheme() == "https" && to.scheme() != "https") return false;
    return Platform::mayContact(to.host());
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Counts and drops what arrived. readAll hands over the reply's buffered blocks as they are.
void drain(QNetworkReply* r, qint64& counted) {
    while (r->bytesAvailable() > 0) {
        const qint64 n = r->readAll().size();
        if (n <= 0) break;
        counted += n;
    }
}
} // namespace

SpeedProbe::SpeedProbe(QObject* parent) : SpeedProbe(Options{}, parent) {}

SpeedProbe::SpeedProbe(Options options, QObject* parent)
    : QObject(parent), m_options(options), m_nam(new QNetworkAccessManager(this)) {
    m_nam->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_cap.setSingleShot(true);
    m_stage.setSingleShot(true);
    connect(&m_cap, &QTimer::timeout, this, &SpeedProbe::finish);
    connect(&m_stage, &QTimer::timeout, this, &SpeedProbe::endStage);
}

SpeedProbe::~SpeedProbe() {
    dropAll();
}

void SpeedProbe::run(const QString& server, std::function<void(const QByteArray&)> done) {
    if (m_done || m_at != Stage::idle) return;
    m_done = std::move(done);
    m_url = QUrl(server.trimmed(), QUrl::StrictMode);
    m_clock.start();
    if (!m_url.isValid() || !usableScheme(m_url) || m_url.host().isEmpty() ||
        !Platform::mayContact(m_url.host())) {
        QTimer::singleShot(0, this, &SpeedProbe::fail);
        return;
    }
    m_cap.start(m_options.capMs);
    nextIdleRequest();
}

QNetworkReply* SpeedProbe::send(const QByteArray& verb) {
    QNetworkRequest req(m_url);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* r = nullptr;
    if (verb == "POST") {
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
        r = m_nam->post(req, uploadBody());
    } else {
        r = verb == "HEAD" ? m_nam->head(req) : m_nam->get(req);
    }
    r->setReadBufferSize(kReadAhead);
    connect(r, &QNetworkReply::redirected, this, [this, r](const QUrl& to) {
        if (mayFollow(r->url(), r->url().resolved(to)))
            emit r->redirectAllowed();
        else
            r->abort();
    });
    m_live.append(r);
    return r;
}

// Forgets a reply that has finished; true when it ended in an error.
bool SpeedProbe::retire(QNetworkReply* r) {
    m_live.removeOne(r);
    r->deleteLater();
    return r->error() != QNetworkReply::NoError;
}

void SpeedProbe::nextIdleRequest() {
    if (m_idleMs.size() >= m_options.idleRequests) return startDownload();
    const qint64 started = m_clock.nsecsElapsed();
    QNetworkReply* r = send("HEAD");
    connect(r, &QNetworkReply::finished, this, [this, r, started] {
        if (retire(r)) return fail();
        m_idleMs.append((m_clock.nsecsElapsed() - started) / 1e6);
        nextIdleRequest();
    });
}

void SpeedProbe::beginStage(Stage stage) {
    m_at = stage;
    m_stageStart = m_clock.nsecsElapsed();
    m_active = m_options.streams;
    m_stage.start(m_options.streamMs);
}

void SpeedProbe::startDownload() {
    beginStage(Stage::download);
    for (int i = 0; i < m_options.streams; ++i) {
        QNetworkReply* r = send("GET");
        connect(r, &QIODevice::readyRead, this, [this, r] { drain(r, m_received); });
        connect(r, &QNetworkReply::finished, this, [this, r] {
            drain(r, m_received);
            if (retire(r)) return fail();
            if (--m_active == 0) endStage();
        });
    }
    nextLoadedRequest();
}

// Round trips while the line is busy: one HEAD after another until the downloads end.
void SpeedProbe::nextLoadedRequest() {
    const qint64 started = m_clock.nsecsElapsed();
    QNetworkReply* r = send("HEAD");
    connect(r, &QNetworkReply::finished, this, [this, r, started] {
        if (!retire(r)) m_loadedMs.append((m_clock.nsecsElapsed() - started) / 1e6);
        if (m_at == Stage::download) nextLoadedRequest();
    });
}

QByteArray SpeedProbe::uploadBody() {
    const qint64 size = std::min(m_options.uploadBytes, kUploadBlock);
    if (m_body.size() != size) m_body = QByteArray(size, 'r');
    return m_body;
}

void SpeedProbe::startUpload() {
    beginStage(Stage::upload);
    for (int i = 0; i < m_options.streams; ++i)
        nextUpload(m_options.uploadBytes);
}

// One stream's next request: a body of at most one block, until the stream's share is sent.
void SpeedProbe::nextUpload(qint64 left) {
    const qint64 size = std::min(left, qint64(uploadBody().size()));
    QNetworkReply* r = send("POST");
    m_sent.insert(r, 0);
    connect(r, &QNetworkReply::uploadProgress, this,
            [this, r](qint64 sent, qint64) { m_sent[r] = std::max(m_sent.value(r), sent); });
    connect(r, &QIODevice::readyRead, this, [r] {
        qint64 ignored = 0;
        drain(r, ignored);
    });
    connect(r, &QNetworkReply::finished, this, [this, r, size, left] {
        if (retire(r)) return fail();
        // The server answered after reading the whole body.
        m_sent.remove(r);
        m_uploaded += size;
        if (m_at != Stage::upload) return;
        if (left > size) return nextUpload(left - size);
        if (--m_active == 0) endStage();
    });
}

double SpeedProbe::stageRate() const {
    const double seconds = double(m_clock.nsecsElapsed() - m_stageStart) / 1e9;
    qint64 bytes = m_received;
    if (m_at == Stage::upload) {
        bytes = m_uploaded;
        for (qint64 n : m_sent)
            bytes += n;
    }
    return seconds > 0 ? double(bytes) * 8 / seconds : 0;
}

void SpeedProbe::endStage() {
    if (m_at == Stage::download) {
        m_download = stageRate();
        dropAll();
        startUpload();
    } else if (m_at == Stage::upload) {
        m_upload = stageRate();
        finish();
    }
}

void SpeedProbe::dropAll() {
    const QList<QNetworkReply*> live = std::exchange(m_live, {});
    for (QNetworkReply* r : live) {
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void SpeedProbe::fail() {
    if (m_at == Stage::finished || !m_done) return;
    m_at = Stage::finished;
    m_cap.stop();
    m_stage.stop();
    dropAll();
    std::exchange(m_done, {})(QByteArray());
}

void SpeedProbe::finish() {
    if (m_at == Stage::finished || !m_done) return;
    // The cap can fall inside a stage: what it measured so far counts.
    if (m_at == Stage::download) m_download = stageRate();
    if (m_at == Stage::upload) m_upload = stageRate();
    m_at = Stage::finished;
    m_cap.stop();
    m_stage.stop();
    dropAll();
    QJsonObject o{{"dl_throughput", m_download}, {"ul_throughput", m_upload}};
    if (!m_loadedMs.isEmpty()) o["responsiveness"] = 60000 / std::max(median(m_loadedMs), 0.001);
    if (!m_idleMs.isEmpty()) o["base_rtt"] = *std::min_element(m_idleMs.begin(), m_idleMs.end());
    std::exchange(m_done, {})(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
