#pragma once
// App and file icons for list rows, resolved once and kept: an app's icon from its desktop
// entry's Icon in the icon theme, a file's as the file manager would show it. QML reaches them
// as image://appicon/<path> (an empty path: the generic program icon), or a theme icon shared by
// name as image://appicon/icon:NAME|FALLBACK.
#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QString>
#include <optional>

class QQmlEngine;

class IconCache {
public:
    static IconCache& shared();
    IconCache();

    // Main thread only. The icon of an app's bundle (a desktop entry), or the generic program icon.
    QImage icon(const std::optional<QString>& bundle);
    QImage iconForPath(const QString& path);
    static constexpr int kSize = 32;

    // Makes image://appicon/… known to an engine.
    static void install(QQmlEngine& engine);

private:
    QImage resolve(const QString& path) const;
    QHash<QString, QImage> m_cache;
    QImage m_generic;
};

class AppIconProvider : public QQuickImageProvider {
public:
    AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
