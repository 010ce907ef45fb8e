/*
 * Renders the code once when the payload changes and keeps the image, so a repaint only scales it
 * into a rounded clip.
 */
#include "QRCodeItem.h"

#include "Core/WiFi/WiFiQR.h"

#include <QPainter>
#include <QPainterPath>

QRCodeItem::QRCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setSmooth(false);
}

QImage QRCodeItem::render(const QString& payload) {
    if (payload.isEmpty()) return {};
    const std::optional<WiFiQR::Bitmap> b = WiFiQR::image(payload, 12, 4);
    if (!b) return {};
    // One byte per pixel, so a line is `width` bytes. QImage only borrows this buffer; copy()
    // takes the pixels before `b` is destroyed.
    return QImage(reinterpret_cast<const uchar*>(b->pixels.constData()), b->width, b->height, b->width,
                  QImage::Format_Grayscale8)
        .copy();
}

void QRCodeItem::setPayload(const QString& p) {
    if (p == m_payload) return;
    m_payload = p;
    // Before the signal, which also announces `valid`.
    m_image = render(p);
    emit payloadChanged();
    update();
}

void QRCodeItem::paint(QPainter* painter) {
    if (m_image.isNull()) return;
    const QRectF r = boundingRect();
    QPainterPath clip;
    clip.addRoundedRect(r, m_radius, m_radius);
    painter->setClipPath(clip);
    // Scaled without interpolation, so every module keeps its hard edge for the camera.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(r, m_image);
}
