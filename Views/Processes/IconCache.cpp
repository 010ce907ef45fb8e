#include "IconCache.h"

#include "Core/Base/FileName.h"
#include "Platform/Desktop/DesktopEntries.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QQmlEngine>
#include <QThread>
#include <sys/stat.h>

namespace {
QImage sized(const QIcon& icon) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage image = icon.pixmap(QSize(IconCache::kSize, IconCache::kSize), ratio).toImage();
    if (image.isNull()) {
        image =
            QImage(QSize(IconCache::kSize, IconCache::kSize) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(ratio);
    }
    return image;
}

QIcon fileIcon(const QString& path) {
    static QFileIconProvider provider;
    const QByteArray bytes = FileName::toBytes(path);
    if (bytes == path.toUtf8()) return provider.icon(QFileInfo(path));
    // Qt cannot name a file whose name is not UTF-8: its kind from the bytes, its type from the
    // name's extension, as the file manager shows it.
    struct stat st {};
    if (::lstat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return provider.icon(QFileIconProvider::Folder);
    static QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(FileName::display(path), QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    return icon.isNull() ? provider.icon(QFileIconProvider::File) : icon;
}
} // namespace

IconCache& IconCache::shared() {
    static IconCache* instance = new IconCache;
    return *instance;
}

IconCache::IconCache() {
    QIcon generic = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (generic.isNull()) generic = QFileIconProvider().icon(QFileIconProvider::File);
    m_generic = sized(generic);
}

QImage IconCache::resolve(const QString& path) const {
    // "icon:NAME|FALLBACK": a theme icon by name, shared by every row of that type.
    if (path.startsWith(QLatin1String("icon:"))) {
        const QStringList names = path.mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString& n : names) {
            const QIcon icon = QIcon::fromTheme(n);
            if (!icon.isNull()) return sized(icon);
        }
        static QFileIconProvider provider;
        return sized(provider.icon(names.value(0) == QLatin1String("folder") ? QFileIconProvider::Folder
                                                                             : QFileIconProvider::File));
    }
    if (path.endsWith(QLatin1String(".desktop"))) {
        if (const auto entry = Platform::desktopEntry(path); entry && !entry->icon.isEmpty()) {
            const QIcon icon =
                entry->icon.startsWith('/') ? QIcon(entry->icon) : QIcon::fromTheme(entry->icon);
            if (!icon.isNull()) return sized(icon);
        }
        return m_generic;
    }
    return sized(fileIcon(path));
}

QImage IconCache::icon(const std::optional<QString>& bundle) {
    if (!bundle) {
        auto it = m_cache.constFind(QStringLiteral("__generic"));
        if (it == m_cache.constEnd()) it = m_cache.insert(QStringLiteral("__generic"), m_generic);
        return *it;
    }
    return iconForPath(*bundle);
}

QImage IconCache::iconForPath(const QString& path) {
    auto it = m_cache.constFind(path);
    if (it == m_cache.constEnd()) it = m_cache.insert(path, resolve(path));
    return *it;
}

void IconCache::install(QQmlEngine& engine) {
    if (!engine.imageProvider(QStringLiteral("appicon")))
        engine.addImageProvider("appicon", new AppIconProvider);
}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    // Image providers are asked from a loader thread; the cache belongs to the main thread.
    const QString path = FileName::fromBytes(QByteArray::fromPercentEncoding(id.toUtf8()));
    QImage image;
    auto fetch = [&] {
        image =
            path.isEmpty() ? IconCache::shared().icon(std::nullopt) : IconCache::shared().iconForPath(path);
    };
    if (!qApp || QThread::currentThread() == qApp->thread())
        fetch();
    else
        QMetaObject::invokeMethod(qApp, fetch, Qt::BlockingQueuedConnection);
    if (size) *size = image.size();
    return image;
}
