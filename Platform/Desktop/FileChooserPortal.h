#pragma once
// The desktop's own file chooser, asked through the freedesktop portal on the session bus: the
// desktop draws it as a window of its own and answers later, so nothing here waits for it.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

struct FileRequest {
    enum class Kind { openFile, openFiles, folder, save };
    Kind kind = Kind::openFile;
    QString title;
    QString acceptLabel;  // empty: the chooser's own word
    QString folder;       // where it starts; empty: the home folder
    QString name;         // the name a save suggests
    QString filterName;   // "JSON"
    QStringList patterns; // "*.json"; empty: every file
};

class FileChooserPortal : public QObject {
    Q_OBJECT
public:
    explicit FileChooserPortal(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

    // Whether a portal runs on the bus or starts when asked: asked of the bus once, without
    // waiting, and remembered. `done` gets the answer on this object's thread, later or (once it
    // is known) at once.
    void whenAvailable(std::function<void(bool)> done);

    // The paths chosen as the file system's bytes, empty when the person cancelled;
    // std::nullopt when the portal could not ask at all (no portal, no file chooser behind it),
    // so the caller asks another way.
    using Done = std::function<void(std::optional<QList<QByteArray>>)>;
    // `folder` is where the chooser starts, as bytes (`request.folder` is left to the caller);
    // `parentWindow` the portal's window handle ("x11:1a00007"), or empty.
    void ask(const FileRequest& request, const QByteArray& folder, const QString& parentWindow, Done done);

    // A portal answer's file URIs as paths, byte for byte: a name that is not UTF-8 still
    // names the same file.
    static QList<QByteArray> pathsOf(const QVariantMap& results);

private:
    void settle(bool available);

    QDBusConnection m_bus;
    int m_next = 0;
    std::optional<bool> m_available;
    QList<std::function<void(bool)>> m_waiting;
};

// One request the portal answers by its Response signal.
class FileChooserPortalRequest : public QObject {
    Q_OBJECT
public:
    FileChooserPortalRequest(const QDBusConnection& bus, FileChooserPortal::Done done, QObject* parent);
    void listen(const QString& path);
    void finish(std::optional<QList<QByteArray>> paths);
public slots:
    void response(uint code, const QVariantMap& results);

private:
    QDBusConnection m_bus;
    QString m_path;
    FileChooserPortal::Done m_done;
};
