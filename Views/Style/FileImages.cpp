/*
 * Decodes image files, shrinking them to a requested size, and serves them to QML through an image
 * provider that calls the same read().
 */
#include "Views/Style/FileImages.h"

#include "Core/Base/FileName.h"
#include "Platform/Kernel/SafeFile.h"

#include <QFile>
#include <QImageReader>
#include <QQmlEngine>
#include <QUrl>

QImage FileImages::read(const QString& path, const QSize& fit, qint64 maxBytes, QString* why) {
    QFile file;
    if (!Platform::openNamedFile(file, path, maxBytes, why)) return {};
    // The allocation limit stays at Qt's default: a declared giant size fails cleanly.
    QImageReader reader(&file);
    // The content decides the format, so a wrong extension does no harm.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const bool fits = fit.isValid() && !fit.isEmpty();
    if (fits && size.isValid() && (size.width() > fit.width() || size.height() > fit.height()))
        reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // The first scaling uses the size before rotation. A 4000×3000 photo fitted to 200×100 decodes
    // at 133×100, turns into 100×133, and is reduced here to 75×100.
    if (fits && !image.isNull() && (image.width() > fit.width() || image.height() > fit.height()))
        image = image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.isNull() && why) *why = QStringLiteral("it holds no picture this program can read");
    return image;
}

void FileImages::install(QQmlEngine& engine) {
    // The engine owns the provider; a second call keeps the first one.
    if (!engine.imageProvider(QStringLiteral("file"))) engine.addImageProvider("file", new FileImageProvider);
}

QImage FileImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QImage image =
        FileImages::read(FileName::fromBytes(QByteArray::fromPercentEncoding(id.toUtf8())), requestedSize);
    // Reports the size after scaling, not the file's own.
    if (size) *size = image.size();
    return image;
}
