#pragma once
// The settings tab's live preview: the combined label, or one label per shown metric, drawn by
// the tray's own painter in the window's text colour.
#include "Core/MenuBar/LabelModel.h"

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class MenuBarPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    // The combined label with fixed sample readings (the first-run sheet), not the live ones.
    Q_PROPERTY(bool sample READ sample WRITE setSample NOTIFY sampleChanged)
public:
    explicit MenuBarPreview(QQuickItem* parent = nullptr);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& c);
    bool sample() const { return m_sample; }
    void setSample(bool on);
    void paint(QPainter* p) override;

signals:
    void tintChanged();
    void sampleChanged();

private:
    void rebuild();
    QList<LabelModel> labels() const;
    QColor m_tint = Qt::black;
    bool m_sample = false;
    QList<LabelModel> m_labels; // as last drawn
    bool m_built = false;
};
