/*
 * Lays out the visible children as wrapping chips. Every change that matters only calls polish(),
 * so several changes before a frame share one updatePolish pass, which sizes and places the chips,
 * then publishes the row count and the implicit size.
 */
#include "ChipFlow.h"

#include "Core/Storage/ChipFlowLayout.h"

#include <limits>

ChipFlow::ChipFlow(QQuickItem* parent) : QQuickItem(parent) {}

void ChipFlow::setSpacing(double s) {
    if (s == m_spacing) return;
    m_spacing = s;
    emit spacingChanged();
    polish();
}

QList<QQuickItem*> ChipFlow::chips() const {
    QList<QQuickItem*> out;
    for (QQuickItem* c : childItems())
        if (c->isVisible()) out << c;
    return out;
}

void ChipFlow::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemChildAddedChange) {
        QQuickItem* c = data.item;
        for (auto sig : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                         &QQuickItem::visibleChanged})
            connect(c, sig, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A chip moved to another parent would otherwise keep polishing this container.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void ChipFlow::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // Height is ignored because the pass itself sets the implicit height, which could ask for
    // another pass.
    if (now.width() != before.width()) polish();
}

void ChipFlow::updatePolish() {
    const QList<QQuickItem*> items = chips();
    QList<QSizeF> sizes;
    for (QQuickItem* c : items)
        sizes << QSizeF(c->implicitWidth(), c->implicitHeight());
    // Without a width of its own the container asks for one row.
    const bool sized = widthValid() && width() > 0;
    const double w = sized ? width() : std::numeric_limits<double>::infinity();
    const QList<QPointF> at = ChipFlowLayout::place(sizes, {0, 0}, w, m_spacing);
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setPosition(at[i]);
        items[i]->setSize(sizes[i]);
    }
    // The implicit width is that of a single row whatever the current width, so wrapping never
    // shrinks it; only the height follows the width. With spacing 6 and width 100, three 40-wide
    // chips take two rows.
    const QSizeF one = ChipFlowLayout::sizeThatFits(sizes, std::nullopt, m_spacing);
    const QSizeF fit =
        ChipFlowLayout::sizeThatFits(sizes, sized ? std::optional(w) : std::nullopt, m_spacing);
    m_rows = int(ChipFlowLayout::rows(sizes, w, m_spacing).size());
    setImplicitWidth(one.width());
    setImplicitHeight(fit.height());
    emit laidOut();
}
