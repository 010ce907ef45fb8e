/*
 * Paints a row of figures from cells that are either set directly or fetched from one role of a
 * model's row. Both ways meet in setCells(), which parses the maps once; changed() then works out
 * the starts and the width and asks for a repaint. paint() walks the parsed cells and takes each
 * text's layout from laid(), which looks in the item's own slot first, then in a store shared by
 * all items, and shapes the text only when both miss.
 */
#include "Views/Processes/FigureCells.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

FigureCells::FigureCells(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void FigureCells::changed() {
    QVariantList starts;
    double x = 0;
    for (const Cell& c : m_parsed) {
        starts << x;
        x += c.width + m_spacing;
    }
    // The loop adds a gap after the last cell too, taken off here: widths 40 and 60 with spacing 8
    // give starts 0 and 48, x = 116 and a width of 108.
    setImplicitWidth(m_cells.isEmpty() ? 0 : x - m_spacing);
    // Announced only on a real move, so items laid over a cell are not placed anew at each tick.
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
    // The layouts in m_laid stay: a slot whose text and width are unchanged is drawn from them
    // again.
    m_parsed.clear();
    m_parsed.reserve(size_t(cells.size()));
    for (const QVariant& v : cells) {
        const QVariantMap c = v.toMap();
        Cell& cell = m_parsed.emplace_back();
        cell.text = c.value("text").toString();
        cell.width = c.value("width").toDouble();
        cell.color = c.value("color");
        cell.left = c.value("left").toBool();
        // The key's presence decides, not its value: a bar of 0 still keeps its room at the cell's
        // end.
        if (const auto bar = c.constFind("bar"); bar != c.constEnd()) {
            cell.hasBar = true;
            cell.bar = bar->toDouble();
        }
        if (const auto second = c.constFind("second"); second != c.constEnd()) {
            cell.hasSecond = true;
            cell.second = second->toString();
            cell.secondColor = c.value("secondColor");
        }
    }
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
    // A slot is matched by text and width alone, so layouts in the old font would otherwise be
    // drawn on.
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
    // Without this the former model's changes would still trigger a fetch. On the first call the
    // connection is empty and nothing happens.
    disconnect(m_watch);
    m_model = m;
    if (m)
        m_watch = connect(m, &QAbstractItemModel::dataChanged, this,
                          [this](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
                              if (m_row < top.row() || m_row > bottom.row()) return;
                              // An empty role list means that any role may have changed.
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
    // Model, row and role may be set in any order; until all three fit, the present cells stay.
    // The pointer turns null when the model is destroyed.
    if (!m_model || m_role < 0 || m_row < 0 || m_row >= m_model->rowCount()) return;
    setCells(m_model->data(m_model->index(m_row, 0), m_role).toList());
}

QColor FigureCells::colorOf(const QVariant& v) const {
    // An int is an index into the palette, and one outside it gives an invalid colour; anything
    // else is converted to a colour itself.
    if (v.metaType().id() == QMetaType::Int) {
        const int i = v.toInt();
        return i >= 0 && i < m_palette.size() ? m_palette[i].value<QColor>() : QColor();
    }
    return v.value<QColor>();
}

namespace {
// Texts laid out by any row, kept for every row: most figures ("0.0", "—", "2 MB") stand in
// many rows at once, and a row handed a figure that another has shown need not shape it again.
struct LaidKey {
    QString text;
    double maxWidth;
    QFont font;
    QTransform transform;
    bool operator==(const LaidKey&) const = default;
};
size_t qHash(const LaidKey& k, size_t seed = 0) {
    // Font and transform are left to operator==: keys differing only in those share a hash but are
    // still told apart.
    return qHashMulti(seed, k.text, k.maxWidth);
}
constexpr qsizetype kKeptTexts = 512;
QHash<LaidKey, QStaticText>& keptTexts() {
    static QHash<LaidKey, QStaticText> kept;
    return kept;
}
} // namespace

const QStaticText& FigureCells::laid(int slot, const QString& text, double maxWidth,
                                     const QTransform& transform) {
    // Growing may move the slots, so a returned reference holds only until the next call; paint()
    // draws each text before asking for another.
    if (size_t(slot) >= m_laid.size()) m_laid.resize(size_t(slot) + 1);
    Laid& l = m_laid[size_t(slot)];
    if (l.text == text && l.maxWidth == maxWidth && !l.shown.text().isEmpty()) return l.shown;
    l.text = text;
    l.maxWidth = maxWidth;
    LaidKey key{text, maxWidth, m_font, transform};
    QHash<LaidKey, QStaticText>& kept = keptTexts();
    if (const auto it = kept.constFind(key); it != kept.constEnd()) {
        l.shown = *it;
        return l.shown;
    }
    QStaticText shown;
    shown.setTextFormat(Qt::PlainText);
    shown.setText(text);
    shown.prepare(transform, m_font);
    if (shown.size().width() > maxWidth) {
        // Elided only after the full text measured too wide. The result is kept under the full
        // text, so the next lookup finds it without measuring again.
        shown.setText(QFontMetricsF(m_font).elidedText(text, Qt::ElideRight, maxWidth));
        shown.prepare(transform, m_font);
    }
    // Figures come and go with the samples: the texts kept start afresh once there are many.
    if (kept.size() >= kKeptTexts) kept.clear();
    kept.insert(std::move(key), shown);
    l.shown = std::move(shown);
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
    for (int i = 0; i < int(m_parsed.size()); ++i) {
        const Cell& c = m_parsed[size_t(i)];
        const double w = c.width;
        p->setPen(colorOf(c.color));
        if (c.hasBar) {
            // In a cell 100 wide starting at 0 the bar begins at 60 and the text is flush with 54,
            // in a box from 10.
            const double barX = x + w - barWidth;
            draw(2 * i, c.text, barX - barGap - barTextWidth, barTextWidth, false);
            // A length of 55 is drawn as 40, so the bar never leaves its cell.
            const double fill = std::clamp(c.bar, 0.0, barWidth);
            if (fill > 0) {
                QPainterPath bar;
                bar.addRoundedRect(QRectF(barX, (h - 4) / 2, fill, 4), 2, 2);
                p->fillPath(bar, m_barColor);
            }
        } else if (c.hasSecond) {
            p->save();
            p->setPen(colorOf(c.secondColor));
            // Drawn first because its measured width limits the other figure: in a cell of 120 a
            // second text of 50 starts at 70, and the first gets 64.
            const double secondWidth = draw(2 * i + 1, c.second, x, w, false);
            p->restore();
            draw(2 * i, c.text, x, std::max(0.0, w - secondWidth - pairGap), false);
        } else {
            draw(2 * i, c.text, x, w, c.left);
        }
        x += w + m_spacing;
    }
}
