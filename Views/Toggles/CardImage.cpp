#include "CardImage.h"
#include "Views/Components/FileHandoff.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>

bool CardImage::copy(const QVariant& image) const {
    const QImage img = image.value<QImage>();
    if (img.isNull()) return false;
    QGuiApplication::clipboard()->setImage(img);
    return true;
}

bool CardImage::save(const QVariant& image, const QString& path) const {
    const QImage img = image.value<QImage>();
    return !img.isNull() && !path.isEmpty() && img.save(path, "PNG");
}

QString CardImage::askSavePath() const {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save Image"),
                                                      QDir(dir).filePath(QStringLiteral("Share Card.png")),
                                                      QStringLiteral("PNG image (*.png)"));
    if (path.isEmpty() || path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return path;
    return path + QStringLiteral(".png");
}

void CardImage::reveal(const QString& path) const {
    FileHandoff::reveal(path);
}
