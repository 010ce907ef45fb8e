#include "IconCache.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SerialQueue.h"
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Desktop/IconThemes.h"
#include "Platform/Desktop/MimeTypes.h"
#include "Platform/Kernel/SafeFile.h"
#include "Views/Style/FileImages.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QUrl>
#include <sys/stat.h>

struct IconCache::Found {
    enum Fallback { generic, file, folder };
    QImage image; // drawn from an icon file; null: the built-in picture of the fallback
    Fallback fallback = generic;
};

namespace {
// Theme icons are found and read by the icon worker alone; Qt's own lookup, which opens the
// themes' files wherever it is asked, is pointed at a folder of the program's resources (which
// has no themes), so nothing that draws a standard icon on the main thread reads one.
const QString kNoThemes = QStringLiteral(":/rurodida/no-icon-themes");
const QString kGenericName = QStringLiteral("application-x-executable");

struct ThemeChoice {
    QString theme;
    QStringList folders, pixmapFolders; // where the platform has Qt look: none headless
    bool svg = true;
};

QStringList onDisk(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths)
        if (p.startsWith('/')) out << p;
    return out;
}

const ThemeChoice& themeChoice() {
    // Asked once, before Qt's lookup is turned away; what Qt tells of the desktop's choice reads
    // no theme file.
    static const ThemeChoice choice = [] {
        ThemeChoice c;
        c.theme = QIcon::themeName();
        c.folders = onDisk(QIcon::themeSearchPaths());
        c.pixmapFolders = onDisk(QIcon::fallbackSearchPaths());
        c.svg = QImageReader::supportedImageFormats().contains("svg");
        QIcon::setThemeSearchPaths({kNoThemes});
        QIcon::setFallbackSearchPaths({kNoThemes});
        return c;
    }();
    return choice;
}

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

// A theme's icon file: a drawing is rendered at the row's size, a picture only ever shrunk.
QImage themeFile(const QString& path, qreal ratio) {
    if (!path.endsWith(QLatin1String(".svg"))) return iconFile(path, ratio);
    QFile file;
    if (!Platform::openNamedFile(file, path, IconCache::kMaxIconBytes)) return {};
    QImageReader reader(&file, "svg");
    const QSize fit = QSize(IconCache::kSize, IconCache::kSize) * ratio;
    const QSize natural = reader.size();
    reader.setScaledSize(natural.isEmpty() ? fit : natural.scaled(fit, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull()) image.setDevicePixelRatio(ratio);
    return image;
}
} // namespace

IconCache& IconCache::shared() {
    static IconCache* instance = new IconCache;
    return *instance;
}

void IconCache::keepThemesOffTheMainThread() {
    themeChoice();
}

IconCache::IconCache() : m_queue(std::make_unique<SerialQueue>(QStringLiteral("rurodida.icons"))) {
    const ThemeChoice& choice = themeChoice();
    Platform::IconThemes::Options o;
    o.theme = choice.theme;
    o.folders = choice.folders;
    o.pixmapFolders = choice.pixmapFolders;
    if (!choice.svg) o.extensions = {QStringLiteral("png")};
    m_themes = std::make_shared<Platform::IconThemes>(std::move(o));
    // Qt's own picture: with the themes turned away, the style's built-in one.
    m_generic = sized(QFileIconProvider().icon(QFileIconProvider::File), screenRatio());
}

IconCache::~IconCache() {
    // The worker only reads regular files of a bounded size; nothing it posts may outlive us.
    m_queue.reset();
}

// Off the main thread: everything the path makes us read.
IconCache::Found IconCache::lookUp(const QString& path, qreal ratio, Platform::IconThemes& themes) {
    Found f;
    QStringList names;
    if (path.isEmpty()) {
        names << kGenericName;
    } else if (path.startsWith(QLatin1String("icon:"))) {
        // "icon:NAME|FALLBACK": a theme icon by name, shared by every row of that type.
        names = path.mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        f.fallback = names.value(0) == QLatin1String("folder") ? Found::folder : Found::file;
    } else if (path.endsWith(QLatin1String(".desktop"))) {
        if (const auto entry = Platform::desktopEntry(path); entry && !entry->icon.isEmpty()) {
            if (entry->icon.startsWith('/'))
                f.image = iconFile(entry->icon, ratio);
            else if (isThemeName(entry->icon))
                names << entry->icon;
        }
        names << kGenericName;
    } else {
        // The icon of its type, known by its name alone: reading the contents to tell the type
        // would set the file's access time, and listings must leave that as it was.
        const QByteArray bytes = FileName::toBytes(path);
        struct stat st {};
        if (::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            names << QStringLiteral("folder");
            f.fallback = Found::folder;
        } else {
            const auto type = Platform::MimeTypes::forFileName(path.section(QLatin1Char('/'), -1));
            names << type.iconName << type.genericIconName;
            f.fallback = Found::file;
        }
    }
    const int scale = std::max(1, qRound(ratio));
    for (const QString& n : names) {
        if (!f.image.isNull()) break;
        if (!isThemeName(n)) continue;
        if (const QString file = themes.find(n, kSize, scale); !file.isEmpty())
            f.image = themeFile(file, ratio);
    }
    return f;
}

QImage IconCache::finish(const Found& found) {
    if (!found.image.isNull()) return found.image;
    if (found.fallback == Found::generic) return m_generic;
    // Drawn once each: every file without an icon of its own shares one of the two.
    QImage& picture = found.fallback == Found::folder ? m_folder : m_file;
    if (picture.isNull())
        picture = sized(QFileIconProvider().icon(found.fallback == Found::folder ? QFileIconProvider::Folder
                                                                                 : QFileIconProvider::File),
                        screenRatio());
    return picture;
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
    m_pending.insert(path);
    const qreal ratio = screenRatio();
    m_queue->async([this, path, ratio, themes = m_themes] {
        const Found f = lookUp(path, ratio, *themes);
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
