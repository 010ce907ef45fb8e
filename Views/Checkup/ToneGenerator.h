#pragma once
// The speaker test's tone: a sine of a given pitch and length on the default output, panned to
// the left (−1), the right (1) or both (0). A new tone cuts off the one still sounding.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <memory>

class QJSEngine;
class QQmlEngine;
namespace Platform {
class SoundPipe;
}

class ToneGenerator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    // Why the last tone could not play; empty while it plays or played.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    static ToneGenerator& shared();
    static ToneGenerator* create(QQmlEngine*, QJSEngine*);
    // The server tones go to; empty: the session's own.
    void setServer(const QString& server) { m_server = server; }

    bool playing() const { return bool(m_pipe); }
    QString problem() const { return m_problem; }
    Q_INVOKABLE void play(double pan, double frequency, double duration);
    Q_INVOKABLE void stop();

signals:
    void playingChanged();
    void problemChanged();

private:
    explicit ToneGenerator(QObject* parent = nullptr);
    ~ToneGenerator() override;
    void setProblem(const QString& problem);
    QString m_server;
    QString m_problem;
    std::unique_ptr<Platform::SoundPipe> m_pipe;
    int m_generation = 0;
};
