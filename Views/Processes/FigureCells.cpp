#include "Views/Processes/FigureCells.h"

#include <QPainter>
#include <QPainterPath>

FigureCells::FigureCells(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void FigureCells::changed() {
    double width = 0;
    for (const QVariant& c : m_cells)
        width += c.toMap().value("width").toDouble();
    if (!m_cells.isEmpty()) width += m_spacing * double(m_cells.size() - 1);
    setImplicitWidth(width);
    emit cellsChanged();
    update();
}

void FigureCells::setCells(const QVariantList& cells) {
    if (cells == m_cells) return; // a tick with the same figures draws nothing
    m_cells = cells;
    changed();
}

void FigureCells::setSpacing(double s) {
    if (s == m_spacing) return;
    m_spacing = s;
    changed();
}

void FigureCells::setFont(const QFont& f) {
    if (f == m_font) return;
    m_font = f;
    changed();
}

void FigureCells::setBarColor(const QColor& c) {
    if (c == m_barColor) return;
    m_barColor = c;
    changed();
}

double FigureCells::cellX(int i) const {
    double x = 0;
    for (int k = 0; k < i && k < m_cells.size(); ++k)
        x += m_cells[k].toMap().value("width").toDouble() + m_spacing;
    return x;
}

void FigureCells::paint(QPainter* p) {
    p->setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const double h = height();
    double x = 0;
    for (const QVariant& v : m_cells) {
        const QVariantMap c = v.toMap();
        const double w = c.value("width").toDouble();
        const QString text = c.value("text").toString();
        p->setPen(c.value("color").value<QColor>());
        if (c.contains("bar")) {
            const double barX = x + w - barWidth;
            const QRectF textRect(barX - barGap - barTextWidth, 0, barTextWidth, h);
            p->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, text);
            const double fill = std::clamp(c.value("bar").toDouble(), 0.0, barWidth);
            if (fill > 0) {
                QPainterPath bar;
                bar.addRoundedRect(QRectF(barX, (h - 4) / 2, fill, 4), 2, 2);
                p->fillPath(bar, m_barColor);
            }
        } else if (c.contains("second")) {
            const QString second = c.value("second").toString();
            const double secondWidth = metrics.horizontalAdvance(second);
            p->drawText(QRectF(x, 0, w - secondWidth - pairGap, h), Qt::AlignRight | Qt::AlignVCenter, text);
            p->setPen(c.value("secondColor").value<QColor>());
            p->drawText(QRectF(x + w - secondWidth, 0, secondWidth, h), Qt::AlignRight | Qt::AlignVCenter,
                        second);
        } else {
            const Qt::Alignment side = c.value("left").toBool() ? Qt::AlignLeft : Qt::AlignRight;
            p->drawText(QRectF(x, 0, w, h), side | Qt::AlignVCenter,
                        metrics.elidedText(text, Qt::ElideRight, w));
        }
        x += w + m_spacing;
    }
}
