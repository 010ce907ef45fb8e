#pragma once
// The microphone test: listens to the sound server's default input and publishes a smoothed
// level between 0 (−60 dBFS or less) and 1 (full scale). Without a real input (none, or only
// the monitors of outputs) it is `denied` and never opens a stream.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <functional>
#include <memory>

namespace Platform {
class SoundPipe;
}

class MicrophoneMeter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(float level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(bool denied READ denied NOTIFY stateChanged)
    Q_PROPERTY(QString deniedText READ deniedText NOTIFY stateChanged)

public:
    struct Input {
        QString device; // empty: none usable
        unsigned channels = 0;
        unsigned rate = 0;
    };
    struct Options {
        QString server; // empty: the session's own
        // Which input to listen to; called off the main thread.
        std::function<Input(const QString& server)> findInput;
    };
    // What meters made from now on use (tests hand in a private server).
    static void setDefaultOptions(Options options);

    explicit MicrophoneMeter(QObject* parent = nullptr);
    ~MicrophoneMeter() override;

    float level() const { return m_level; }
    bool running() const { return m_running; }
    bool denied() const { return m_denied; }
    QString deniedText() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

signals:
    void levelChanged();
    void stateChanged();

private:
    void opened(int generation, const Input& input);
    void failed(int generation, bool noDevice);

    Options m_options;
    std::unique_ptr<Platform::SoundPipe> m_pipe;
    float m_level = 0;
    bool m_running = false;
    bool m_denied = false;
    bool m_noDevice = false;
    // Each start's number; an answer for an older one is dropped.
    int m_generation = 0;
};
