#pragma once
// The settings tab's live preview: the combined label, or one label per shown metric, drawn by
// the tray's own painter in the window's text colour.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class MenuBarPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
public:
    explicit MenuBarPreview(QQuickItem* parent = nullptr);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& c);
    void paint(QPainter* p) override;

signals:
    void tintChanged();

private:
    void rebuild();
    QColor m_tint = Qt::black;
};
