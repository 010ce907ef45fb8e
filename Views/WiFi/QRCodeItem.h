#pragma once
// A join code drawn as its QR image, module edges kept hard at any size. `valid` is false when
// the text cannot be made into a code.
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

class QRCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString payload READ payload WRITE setPayload NOTIFY payloadChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY payloadChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY radiusChanged)
public:
    explicit QRCodeItem(QQuickItem* parent = nullptr);
    QString payload() const { return m_payload; }
    void setPayload(const QString& p);
    bool valid() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    void paint(QPainter* painter) override;

    // The join code's bitmap at 12 pixels a module with a 4-module margin; null when none.
    static QImage render(const QString& payload);

signals:
    void payloadChanged();
    void radiusChanged();

private:
    QString m_payload;
    QImage m_image;
    qreal m_radius = 6;
};
