#pragma once
// App and file icons for list rows, resolved once and kept: an app's icon from its desktop
// entry's Icon in the icon theme, a file's as the file manager would show it. QML reaches them
// as image://appicon/<path> (an empty path: the generic program icon), or a theme icon shared by
// name as image://appicon/icon:NAME|FALLBACK. The files a path names (the entry, an icon file,
// the file itself, the icon themes' files) are read off the main thread, and only when they are
// regular files.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class QQmlEngine;
class SerialQueue;
namespace Platform {
class IconThemes;
}

class IconCache : public QObject {
    Q_OBJECT
public:
    static IconCache& shared();
    // Turns Qt's own theme lookup away from the icon folders, so that nothing drawing a standard
    // icon on the main thread opens a theme's file; theme icons come from the cache. Main thread,
    // before anything draws an icon.
    static void keepThemesOffTheMainThread();
    IconCache();
    ~IconCache() override;

    // Main thread only. `resolved` follows for the path: at once when its icon is known, else
    // once what it names has been read. An empty path stands for the generic program icon.
    void request(const QString& path);
    std::optional<QImage> cached(const QString& path) const;
    static constexpr int kSize = 32;
    // Icon files larger than this are no icons.
    static constexpr qint64 kMaxIconBytes = 4 << 20;

    // Makes image://appicon/… known to an engine.
    static void install(QQmlEngine& engine);

signals:
    void resolved(const QString& path, const QImage& image);

private:
    struct Found;
    static Found lookUp(const QString& path, qreal ratio, Platform::IconThemes& themes);
    QImage finish(const Found& found);
    void store(const QString& path, const QImage& image);

    QHash<QString, QImage> m_cache;
    QSet<QString> m_pending;
    QImage m_generic, m_file, m_folder;
    std::shared_ptr<Platform::IconThemes> m_themes; // the worker's alone
    std::unique_ptr<SerialQueue> m_queue;
};
