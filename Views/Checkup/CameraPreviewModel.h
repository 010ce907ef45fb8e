#pragma once
// The camera test: opens the first video capture device and says which one it is, or why there
// is none. The device is opened off the main thread; a start overtaken by a stop (or a newer
// start) closes what it opened and changes nothing.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <functional>

class CameraPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)

public:
    struct Opened {
        enum Result { none, refused, opened } result = none;
        QString name;
        int handle = -1; // kept open while the test runs
    };
    struct Options {
        // Finds and opens the camera; called off the main thread.
        std::function<Opened()> open;
        std::function<void(int handle)> close;
    };
    static void setDefaultOptions(Options options);
    // The first capture device of /dev (or of `devRoot`).
    static Opened openVideoDevice(const QString& devRoot);

    explicit CameraPreviewModel(QObject* parent = nullptr);
    ~CameraPreviewModel() override;

    bool running() const { return m_running; }
    QString message() const { return m_message; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

signals:
    void stateChanged();

private:
    void answered(int generation, const Opened& opened);

    Options m_options;
    bool m_running = false;
    QString m_message;
    int m_handle = -1;
    int m_generation = 0;
};
