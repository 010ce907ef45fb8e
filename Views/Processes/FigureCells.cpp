#include "Views/Processes/FigureCells.h"

#include <QPainter>
#include <QPainterPath>

FigureCells::FigureCells(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void FigureCells::changed() {
    QVariantList starts;
    double x = 0;
    for (const QVariant& c : m_cells) {
        starts << x;
        x += c.toMap().value("width").toDouble() + m_spacing;
    }
    setImplicitWidth(m_cells.isEmpty() ? 0 : x - m_spacing);
    if (starts != m_starts) {
        m_starts = std::move(starts);
        emit startsChanged();
    }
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
    m_laid.clear();
    changed();
}

void FigureCells::setBarColor(const QColor& c) {
    if (c == m_barColor) return;
    m_barColor = c;
    changed();
}

void FigureCells::setPalette(const QVariantList& p) {
    if (p == m_palette) return;
    m_palette = p;
    changed();
}

void FigureCells::setModel(QAbstractItemModel* m) {
    if (m == m_model) return;
    disconnect(m_watch);
    m_model = m;
    if (m)
        m_watch = connect(m, &QAbstractItemModel::dataChanged, this,
                          [this](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
                              if (m_row < top.row() || m_row > bottom.row()) return;
                              if (!roles.isEmpty() && !roles.contains(m_role)) return;
                              fetch();
                          });
    emit sourceChanged();
    fetch();
}

void FigureCells::setRow(int r) {
    if (r == m_row) return;
    m_row = r;
    emit sourceChanged();
    fetch();
}

void FigureCells::setRole(int r) {
    if (r == m_role) return;
    m_role = r;
    emit sourceChanged();
    fetch();
}

void FigureCells::fetch() {
    if (!m_model || m_role < 0 || m_row < 0 || m_row >= m_model->rowCount()) return;
    setCells(m_model->data(m_model->index(m_row, 0), m_role).toList());
}

QColor FigureCells::colorOf(const QVariant& v) const {
    if (v.metaType().id() == QMetaType::Int) {
        const int i = v.toInt();
        return i >= 0 && i < m_palette.size() ? m_palette[i].value<QColor>() : QColor();
    }
    return v.value<QColor>();
}

const QStaticText& FigureCells::laid(int slot, const QString& text, double maxWidth,
                                     const QTransform& transform) {
    if (size_t(slot) >= m_laid.size()) m_laid.resize(size_t(slot) + 1);
    Laid& l = m_laid[size_t(slot)];
    if (l.text == text && l.maxWidth == maxWidth && !l.shown.text().isEmpty()) return l.shown;
    l.text = text;
    l.maxWidth = maxWidth;
    l.shown.setTextFormat(Qt::PlainText);
    l.shown.setText(text);
    l.shown.prepare(transform, m_font);
    if (l.shown.size().width() > maxWidth) {
        l.shown.setText(QFontMetricsF(m_font).elidedText(text, Qt::ElideRight, maxWidth));
        l.shown.prepare(transform, m_font);
    }
    return l.shown;
}

void FigureCells::paint(QPainter* p) {
    p->setFont(m_font);
    const double h = height();
    // A text in [left, left + width): at its start or flush with its end, centred in height.
    const auto draw = [&](int slot, const QString& text, double left, double width, bool atStart) {
        if (text.isEmpty() || width <= 0) return 0.0;
        const QStaticText& t = laid(slot, text, width, p->transform());
        const QSizeF size = t.size();
        p->drawStaticText(QPointF(atStart ? left : left + width - size.width(), (h - size.height()) / 2), t);
        return size.width();
    };
    double x = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        const QVariantMap c = m_cells[i].toMap();
        const double w = c.value("width").toDouble();
        const QString text = c.value("text").toString();
        p->setPen(colorOf(c.value("color")));
        if (c.contains("bar")) {
            const double barX = x + w - barWidth;
            draw(2 * i, text, barX - barGap - barTextWidth, barTextWidth, false);
            const double fill = std::clamp(c.value("bar").toDouble(), 0.0, barWidth);
            if (fill > 0) {
                QPainterPath bar;
                bar.addRoundedRect(QRectF(barX, (h - 4) / 2, fill, 4), 2, 2);
                p->fillPath(bar, m_barColor);
            }
        } else if (c.contains("second")) {
            p->save();
            p->setPen(colorOf(c.value("secondColor")));
            const double secondWidth = draw(2 * i + 1, c.value("second").toString(), x, w, false);
            p->restore();
            draw(2 * i, text, x, std::max(0.0, w - secondWidth - pairGap), false);
        } else {
            draw(2 * i, text, x, w, c.value("left").toBool());
        }
        x += w + m_spacing;
    }
}
