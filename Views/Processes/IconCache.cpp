#include "IconCache.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Kernel/SafeFile.h"
#include "Views/Style/FileImages.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QUrl>
#include <sys/stat.h>

struct IconCache::Found {
    enum Fallback { generic, file, folder };
    QImage image;           // read from an icon file; null: look the names up in the theme
    QStringList themeNames; // tried in order
    Fallback fallback = generic;
};

namespace {
QImage sized(const QIcon& icon, qreal ratio) {
    QImage image = icon.pixmap(QSize(IconCache::kSize, IconCache::kSize), ratio).toImage();
    if (image.isNull()) {
        image =
            QImage(QSize(IconCache::kSize, IconCache::kSize) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(ratio);
    }
    return image;
}

qreal screenRatio() {
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// A name can only be looked up inside the icon themes: no path, nothing hidden.
bool isThemeName(const QString& name) {
    if (name.isEmpty() || name.size() > 255 || name.startsWith('.') || name.contains('/')) return false;
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

// An icon file an entry names, drawn at the row's size; null when it is no regular file of an
// icon's size or no picture.
QImage iconFile(const QString& path, qreal ratio) {
    QImage image =
        FileImages::read(path, QSize(IconCache::kSize, IconCache::kSize) * ratio, IconCache::kMaxIconBytes);
    if (!image.isNull()) image.setDevicePixelRatio(ratio);
    return image;
}
} // namespace

IconCache& IconCache::shared() {
    static IconCache* instance = new IconCache;
    return *instance;
}

IconCache::IconCache() : m_queue(std::make_unique<SerialQueue>(QStringLiteral("rurodida.icons"))) {
    QIcon generic = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (generic.isNull()) generic = QFileIconProvider().icon(QFileIconProvider::File);
    m_generic = sized(generic, screenRatio());
}

IconCache::~IconCache() {
    // The worker only reads regular files of a bounded size; nothing it posts may outlive us.
    m_queue.reset();
}

// Off the main thread: everything the path makes us read.
IconCache::Found IconCache::lookUp(const QString& path, qreal ratio) {
    Found f;
    if (path.endsWith(QLatin1String(".desktop"))) {
        if (const auto entry = Platform::desktopEntry(path); entry && !entry->icon.isEmpty()) {
            if (entry->icon.startsWith('/'))
                f.image = iconFile(entry->icon, ratio);
            else if (isThemeName(entry->icon))
                f.themeNames << entry->icon;
        }
        return f;
    }
    // The icon of its type, known by its name alone: reading the contents to tell the type
    // would set the file's access time, and listings must leave that as it was.
    static const QMimeDatabase mimes;
    const QByteArray bytes = FileName::toBytes(path);
    struct stat st {};
    const bool found = ::stat(bytes.constData(), &st) == 0;
    if (found && S_ISDIR(st.st_mode)) {
        f.themeNames << QStringLiteral("folder");
        f.fallback = Found::folder;
        return f;
    }
    const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    f.themeNames << type.iconName() << type.genericIconName();
    f.fallback = Found::file;
    return f;
}

QImage IconCache::finish(const Found& found) const {
    if (!found.image.isNull()) return found.image;
    const qreal ratio = screenRatio();
    for (const QString& n : found.themeNames) {
        const QIcon icon = QIcon::fromTheme(n);
        if (!icon.isNull()) return sized(icon, ratio);
    }
    if (found.fallback == Found::generic) return m_generic;
    return sized(QFileIconProvider().icon(found.fallback == Found::folder ? QFileIconProvider::Folder
                                                                          : QFileIconProvider::File),
                 ratio);
}

void IconCache::store(const QString& path, const QImage& image) {
    m_cache.insert(path, image);
    m_pending.remove(path);
    emit resolved(path, image);
}

std::optional<QImage> IconCache::cached(const QString& path) const {
    const auto it = m_cache.constFind(path);
    if (it == m_cache.constEnd()) return std::nullopt;
    return *it;
}

void IconCache::request(const QString& path) {
    if (const auto it = m_cache.constFind(path); it != m_cache.constEnd()) {
        emit resolved(path, *it);
        return;
    }
    if (m_pending.contains(path)) return;
    if (path.isEmpty()) return store(path, m_generic);
    // "icon:NAME|FALLBACK": a theme icon by name, shared by every row of that type.
    if (path.startsWith(QLatin1String("icon:"))) {
        Found f;
        f.themeNames = path.mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        f.fallback = f.themeNames.value(0) == QLatin1String("folder") ? Found::folder : Found::file;
        return store(path, finish(f));
    }
    m_pending.insert(path);
    const qreal ratio = screenRatio();
    m_queue->async([this, path, ratio] {
        const Found f = lookUp(path, ratio);
        QMetaObject::invokeMethod(
            this, [this, path, f] { store(path, finish(f)); }, Qt::QueuedConnection);
    });
}

namespace {
// Answers on the loader's thread once the cache has the icon; nothing waits for it meanwhile.
class IconResponse : public QQuickImageResponse {
public:
    explicit IconResponse(const QString& path) {
        IconCache& cache = IconCache::shared();
        connect(&cache, &IconCache::resolved, this, [this, path](const QString& p, const QImage& image) {
            if (p != path || m_done) return;
            m_done = true;
            m_image = image;
            emit finished();
        });
        QMetaObject::invokeMethod(
            &cache, [&cache, path] { cache.request(path); }, Qt::QueuedConnection);
    }
    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

private:
    QImage m_image;
    bool m_done = false;
};

class AppIconProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize&) override {
        return new IconResponse(FileName::fromBytes(QByteArray::fromPercentEncoding(id.toUtf8())));
    }
};
} // namespace

void IconCache::install(QQmlEngine& engine) {
    // Made here, on the main thread, before any loader thread asks for it.
    shared();
    if (!engine.imageProvider(QStringLiteral("appicon")))
        engine.addImageProvider("appicon", new AppIconProvider);
}
