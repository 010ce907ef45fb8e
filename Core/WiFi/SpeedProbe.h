#pragma once
// One speed measurement against an http(s) server: the fastest of a few idle HEAD requests, four
// parallel downloads and four parallel uploads of one shared block of data, and HEAD round trips made while
// the downloads run. Bodies are counted, never kept. The outcome is the summary object the speed
// test reads ("dl_throughput", "ul_throughput", "responsiveness", "base_rtt").
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

class SpeedProbe : public QObject {
    Q_OBJECT
public:
    struct Options {
        int streams = 4;
        int streamMs = 8000; // each direction's longest run
        int capMs = 90000;   // the whole run's
        int idleRequests = 5;
        qint64 uploadBytes = qint64(256) << 20; // per stream; the run usually ends before
    };
    explicit SpeedProbe(QObject* parent = nullptr);
    explicit SpeedProbe(Options options, QObject* parent = nullptr);
    ~SpeedProbe() override;

    // `done` gets the summary's JSON text, empty when the server cannot be used or answered with
    // an error. Runs once per probe.
    void run(const QString& server, std::function<void(const QByteArray&)> done);

private:
    enum class Stage { idle, download, upload, finished };
    QNetworkReply* send(const QByteArray& verb);
    bool retire(QNetworkReply* reply);
    double stageRate() const;
    void nextIdleRequest();
    void beginStage(Stage stage);
    void startDownload();
    void nextLoadedRequest();
    void startUpload();
    void nextUpload(qint64 left);
    QByteArray uploadBody();
    void endStage();
    void fail();
    void finish();
    void dropAll();

    Options m_options;
    QUrl m_url;
    QNetworkAccessManager* m_nam;
    QTimer m_cap, m_stage;
    Stage m_at = Stage::idle;
    QList<QNetworkReply*> m_live;
    QElapsedTimer m_clock;
    std::function<void(const QByteArray&)> m_done;
    QList<double> m_idleMs, m_loadedMs;
    qint64 m_stageStart = 0;
    int m_active = 0;
    qint64 m_received = 0;
    QHash<QNetworkReply*, qint64> m_sent; // requests under way: what they have sent
    qint64 m_uploaded = 0;                // requests answered: their whole bodies
    QByteArray m_body;
    double m_download = 0, m_upload = 0;
};
