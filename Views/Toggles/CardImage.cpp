/*
 * Unpacks the picture QML passes as a QVariant, then puts it on the clipboard or encodes it as PNG
 * in memory and writes it to a path. A variant that holds no image gives a null QImage, and both
 * calls then return false.
 */
#include "CardImage.h"

#include "Platform/Desktop/HomePlaces.h"
#include "Views/Components/FileChooser.h"
#include "Views/Components/FileHandoff.h"

#include "Platform/Kernel/SafeFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

bool CardImage::copy(const QVariant& image) const {
    const QImage img = image.value<QImage>();
    if (img.isNull()) return false;
    QGuiApplication::clipboard()->setImage(img);
    return true;
}

bool CardImage::save(const QVariant& image, const QString& path) const {
    const QImage img = image.value<QImage>();
    if (img.isNull() || path.isEmpty()) return false;
    // Encoded here and written by the name's bytes: QImage::save given the path would write a
    // folder or name that is not UTF-8 somewhere else, or nowhere.
    QByteArray bytes;
    QBuffer out(&bytes);
    // Stops at the first failure, so the target file is replaced only once the whole PNG has been
    // encoded.
    return out.open(QIODevice::WriteOnly) && img.save(&out, "PNG") && Platform::replaceFile(path, bytes);
}

void CardImage::askSavePath(const QJSValue& done) {
    FileRequest r;
    r.kind = FileRequest::Kind::save;
    r.title = QStringLiteral("Save Image");
    r.folder = Platform::userFolder(Platform::UserDir::pictures);
    r.name = QStringLiteral("Share Card.png");
    r.filterName = QStringLiteral("PNG image");
    r.patterns = {QStringLiteral("*.png")};
    // `done` is captured by value because the choice may arrive after this method has returned.
    FileChooser::shared().choose(r, this, [done](const QStringList& paths) {
        if (paths.isEmpty()) return;
        const QString& path = paths.first();
        // "card" becomes "card.png", while "card.PNG" is kept as it is.
        QJSValue(done).call({path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                 ? path
                                 : path + QStringLiteral(".png")});
    });
}

void CardImage::reveal(const QString& path) const {
    FileHandoff::reveal(path);
}
