#pragma once
// The one reveal of a saved Wi-Fi password at a time: NetworkManager is asked for the
// connection's secrets (its polkit rule may ask the user first), the password is held in memory
// for 30 seconds while it is shown, then forgotten. Never written anywhere.
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace WiFiPassword {
struct Outcome;
}

class PasswordReveal : public QObject {
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString password READ password NOTIFY phaseChanged)
    Q_PROPERTY(QString message READ message NOTIFY phaseChanged)
    Q_PROPERTY(QString ssid READ ssid NOTIFY ssidChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool wantsQR READ wantsQR NOTIFY wantsQRChanged)
public:
    enum Phase { None, Waiting, Shown, Failed };
    Q_ENUM(Phase)
    using Answer = std::function<void(const WiFiPassword::Outcome&)>;
    struct Options {
        // A connection opened with QDBusConnection::connectToBus under this name; empty: the system bus.
        QString busName;
        int timeoutMs = 300 * 1000; // a prompt may stay up a long time
        // Asks for the key of the connections; `answer` runs later on the main thread.
        // Empty: NetworkManager on the bus above.
        std::function<void(const QStringList& connections, Answer answer)> ask;
        // Tests tick the countdown themselves.
        bool manualTicks = false;
    };
    static PasswordReveal& shared();
    explicit PasswordReveal(QObject* parent = nullptr);
    explicit PasswordReveal(Options options, QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    QString password() const { return m_phase == Shown ? m_text : QString(); }
    QString message() const { return m_phase == Failed ? m_text : QString(); }
    QString ssid() const { return m_ssid; }
    int secondsLeft() const { return m_secondsLeft; }
    bool wantsQR() const { return m_wantsQR; }

    // Asks for the password of the network saved as `connections` (its NetworkManager paths).
    Q_INVOKABLE void start(const QString& ssid, bool showQR, const QStringList& connections);
    Q_INVOKABLE void hide();
    // One second of the countdown.
    void tick();
    // The join code for the shown password.
    Q_INVOKABLE QString joinCode(const QString& security, bool hidden) const;

    static constexpr int kShownSeconds = 30;

signals:
    void phaseChanged();
    void ssidChanged();
    void secondsLeftChanged();
    void wantsQRChanged();

private:
    void askNetworkManager(const QStringList& connections, Answer answer);
    void apply(quint64 request, const WiFiPassword::Outcome& outcome);
    void setPhase(Phase p, const QString& text);
    void setSecondsLeft(int s);

    Options m_options;
    Phase m_phase = None;
    QString m_text;
    QString m_ssid;
    int m_secondsLeft = 0;
    bool m_wantsQR = false;
    // Every start and hide makes a new request number; a reply for an older one changes nothing.
    quint64 m_request = 0;
    QTimer m_timer;
};
