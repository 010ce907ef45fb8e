#pragma once
// Pictures read from files that outside data names (an entry's icon, a file to preview, a photo
// of a group): only a regular file is opened, never waiting on what is not one, and it is read
// off the main thread. QML shows one as image://file/<percent-encoded path>.
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

class QQmlEngine;

namespace FileImages {
// Larger files are no pictures to show.
inline constexpr qint64 kMaxBytes = qint64(512) << 20;
// The picture at `path`, turned as its camera says, scaled down to fit `fit` when one is given;
// null when the path names no regular file or no picture, and `why` then says which.
QImage read(const QString& path, const QSize& fit = {}, qint64 maxBytes = kMaxBytes, QString* why = nullptr);
// Makes image://file/… known to an engine.
void install(QQmlEngine& engine);
} // namespace FileImages

class FileImageProvider : public QQuickImageProvider {
public:
    // Never asked on the main thread, whatever the Image's asynchronous says.
    FileImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image,
                              QQmlImageProviderBase::ForceAsynchronousImageLoading) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
