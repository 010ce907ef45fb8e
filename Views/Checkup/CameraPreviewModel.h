#pragma once
// The camera test: the default camera fed into a capture session whose live picture the
// inspection screen shows, and one line saying which camera it is or why there is no picture.
// The camera is made on the first start and kept, so a later start shows the same one again.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;

class CameraPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    // The QMediaCaptureSession the preview's VideoOutput is handed to.
    Q_PROPERTY(QObject* session READ session CONSTANT)

public:
    struct Found {
        enum Result { none, refused, found } result = none;
        QString name;
        QByteArray id;
    };
    struct Options {
        // The default camera; the system's media devices, or why there is none.
        std::function<Found()> find;
        // The capture object of a found camera; null leaves the session without a source.
        std::function<QCamera*(const QByteArray& id)> makeCamera;
    };
    static void setDefaultOptions(Options options);
    // Whether the first video capture node of /dev (or of `devRoot`) exists, and whether it
    // refused to be opened; `name` is its card name when it opened.
    static Found probeVideoNodes(const QString& devRoot);

    explicit CameraPreviewModel(QObject* parent = nullptr);
    ~CameraPreviewModel() override;

    bool running() const { return m_running; }
    QString message() const { return m_message; }
    QObject* session() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

signals:
    void stateChanged();

private:
    void failed();

    Options m_options;
    std::unique_ptr<QMediaCaptureSession> m_session;
    QCamera* m_camera = nullptr; // owned by this model once attached
    bool m_attached = false;     // a camera was found and given to the session
    QString m_name;
    bool m_running = false;
    QString m_message;
};
