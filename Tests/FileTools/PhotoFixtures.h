#pragma once
// Photos drawn for the finder's tests: a base picture and copies of it as a camera or an editor
// would leave them, and pictures unlike it.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

inline QImage drawnPhoto(quint32 seed, QSize size = {800, 600}) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor::fromHsv(int(rng.bounded(360)), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(int(rng.bounded(360)), 200, 60));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        p.setBrush(QColor::fromHsv(int(rng.bounded(360)), 180, int(rng.bounded(256))));
        const int w = int(rng.bounded(size.width() / 2)) + 40, h = int(rng.bounded(size.height() / 2)) + 40;
        p.drawEllipse(int(rng.bounded(size.width() - w)), int(rng.bounded(size.height() - h)), w, h);
    }
    return image;
}

inline QImage brightened(const QImage& in, int by) {
    QImage out = in.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = qRgb(std::min(255, qRed(row[x]) + by), std::min(255, qGreen(row[x]) + by),
                          std::min(255, qBlue(row[x]) + by));
    }
    return out;
}

// A drawn photo as the bytes of a JPEG file.
inline QByteArray jpegBytes(quint32 seed, QSize size) {
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    drawnPhoto(seed, size).save(&b, "jpeg", 90);
    return out;
}
