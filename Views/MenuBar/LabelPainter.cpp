#include "Views/MenuBar/LabelPainter.h"

#include "Views/Style/SymbolImages.h"
#include "Views/Style/Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <cmath>

namespace {
using E = LabelElement;
using K = LabelElement::Kind;
using W = LabelElement::Weight;

QColor colourOf(const Rgb& c) {
    return Theme::color(c);
}

QFont makeFont(double size, W weight) {
    // Pixel sizes keep points and pixels one to one on the label; 10.5 pt is drawn at 11.
    QFont f(Theme::shared().fontFamily());
    f.setPixelSize(std::max(1, int(std::lround(size))));
    switch (weight) {
    case W::regular:
        f.setWeight(QFont::Normal);
        break;
    case W::medium:
        f.setWeight(QFont::Medium);
        break;
    case W::semibold:
        f.setWeight(QFont::DemiBold);
        break;
    case W::bold:
        f.setWeight(QFont::Bold);
        break;
    }
    return f;
}

// A font with its metrics and its digit cell, made once per size and weight: a label redraws
// every tick, and building fonts is most of what drawing a few short texts costs.
struct Face {
    QFont font;
    QFontMetricsF metrics;
    double cell;
    bool tabular; // the font's own digits are already of one width
    // Laid-out pieces ("CPU", "%", single digits): a label draws the same few every tick.
    QHash<QString, QStaticText> pieces;
};

Face& faceOf(double size, W weight) {
    static QHash<int, Face*> faces;
    const int key = int(std::lround(size * 4)) * 8 + int(weight);
    if (Face* f = faces.value(key)) return *f;
    const QFont font = makeFont(size, weight);
    const QFontMetricsF fm(font);
    double cell = 0, narrowest = 1e9;
    for (char c = '0'; c <= '9'; ++c) {
        cell = std::max(cell, fm.horizontalAdvance(QLatin1Char(c)));
        narrowest = std::min(narrowest, fm.horizontalAdvance(QLatin1Char(c)));
    }
    Face* f = new Face{font, fm, cell, cell - narrowest < 0.01, {}};
    faces.insert(key, f);
    return *f;
}

double strokeOf(W weight) {
    return weight == W::bold ? 2.6 : weight == W::semibold ? 2.3 : 2;
}

// Digits in cells of the widest digit, so a changing value keeps its width.
double textWidth(const Face& f, const QString& text, bool mono) {
    if (!mono || f.tabular) return f.metrics.horizontalAdvance(text);
    double w = 0;
    for (QChar c : text)
        w += c.isDigit() ? f.cell : f.metrics.horizontalAdvance(c);
    return w;
}

void drawPiece(QPainter& p, Face& f, double x, double baseline, const QString& piece) {
    auto it = f.pieces.find(piece);
    if (it == f.pieces.end()) {
        if (f.pieces.size() > 256) f.pieces.clear();
        QStaticText st(piece);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), f.font);
        it = f.pieces.insert(piece, st);
    }
    p.drawStaticText(QPointF(x, baseline - f.metrics.ascent()), *it);
}

void drawText(QPainter& p, Face& f, double x, double baseline, const QString& text, bool mono) {
    p.setFont(f.font);
    if (!mono || f.tabular) {
        drawPiece(p, f, x, baseline, text);
        return;
    }
    // Runs without digits are drawn whole; each digit is centred in its cell.
    QString run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        drawPiece(p, f, x, baseline, run);
        x += f.metrics.horizontalAdvance(run);
        run.clear();
    };
    for (QChar c : text) {
        if (!c.isDigit()) {
            run += c;
            continue;
        }
        flush();
        drawPiece(p, f, x + (f.cell - f.metrics.horizontalAdvance(c)) / 2, baseline, QString(c));
        x += f.cell;
    }
    flush();
}

double symbolSide(const E& e) {
    return std::round(e.size * 1.25);
}

double lineHeight(const Face& f) {
    return f.metrics.ascent() + f.metrics.descent();
}

// The face for a line of a column or a text: smaller where the line would be wider than `w` and
// the element asks to fit.
Face& lineFace(const E& e, double size, W weight, const QString& text, double w) {
    Face* f = &faceOf(size, weight);
    if (!e.shrinkToFit || w <= 0) return *f;
    for (double s = size; s > 5 && textWidth(*f, text, e.monoDigits) > w; s -= 0.5)
        f = &faceOf(s - 0.5, weight);
    return *f;
}

Face& textFace(const E& e) {
    return lineFace(e, e.size, e.weight, e.text, e.width);
}

// A level icon's bar slot: 14 points in the wide label, `width` in a square.
double barSlot(const E& e) {
    return e.width > 0 ? e.width : 14;
}

double widthOf(const E& e) {
    switch (e.kind) {
    case K::symbol:
        return symbolSide(e);
    case K::text:
        if (e.width > 0) return e.width;
        return textWidth(faceOf(e.size, e.weight), e.text, e.monoDigits);
    case K::column:
    case K::netColumn:
        if (e.width > 0) return e.width;
        return std::max(textWidth(faceOf(e.topSize, e.topWeight), e.top, e.monoDigits),
                        textWidth(faceOf(e.size, e.weight), e.text, e.monoDigits));
    case K::miniBars:
        if (e.width > 0) return e.width;
        return e.bars.size() * 3.0 - (e.bars.isEmpty() ? 0 : 1) + 2;
    case K::levelIcon:
        return std::max(symbolSide(e), barSlot(e));
    case K::levels:
        return e.width;
    }
    return 0;
}

double heightOf(const E& e) {
    switch (e.kind) {
    case K::symbol:
        return symbolSide(e);
    case K::text:
        return lineHeight(textFace(e));
    case K::column:
    case K::netColumn: {
        const double w = widthOf(e);
        return lineHeight(lineFace(e, e.topSize, e.topWeight, e.top, w)) +
               lineHeight(lineFace(e, e.size, e.weight, e.text, w)) + e.spacing;
    }
    case K::miniBars:
        return e.height > 0 ? e.height : 18;
    case K::levelIcon:
        return symbolSide(e) + 1 + e.barThickness;
    case K::levels:
        return e.height;
    }
    return 0;
}

void drawSymbol(QPainter& p, const E& e, const QRectF& box) {
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
    const int px = std::max(1, int(std::lround(box.width() * dpr)));
    // The few symbols of the tray are drawn from the icon set once per colour and size.
    static QHash<QString, QImage> cache;
    const QString key = e.symbol + QLatin1Char('|') + colourOf(e.color).name(QColor::HexArgb) +
                        QLatin1Char('|') + QString::number(px) + QLatin1Char('|') +
                        QString::number(int(e.weight));
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        if (cache.size() > 128) cache.clear();
        it = cache.insert(
            key, SymbolImages::render(e.symbol, colourOf(e.color), QSize(px, px), strokeOf(e.weight)));
    }
    if (it->isNull()) return;
    QImage img = *it;
    img.setDevicePixelRatio(dpr);
    p.drawImage(box.topLeft(), img);
}

// A symbol of `side` points at (x, y), in the element's top colour.
void drawMark(QPainter& p, const E& e, double x, double y, double side) {
    E mark = e;
    mark.kind = K::symbol;
    mark.color = e.topColor;
    mark.weight = W::semibold;
    drawSymbol(p, mark, QRectF(x, y, side, side));
}

// Two lines centred in the box; the trailing edge for the network column. A symbol, when set,
// stands before the top line, which makes room for it, so the value keeps the full width.
void drawColumn(QPainter& p, const E& e, const QRectF& box) {
    const double x = box.left(), w = box.width();
    const double markSide = e.symbol.isEmpty() ? 0 : std::round(e.topSize * 1.15);
    const double markRoom = markSide > 0 ? markSide + 1 : 0;
    Face& top = lineFace(e, e.topSize, e.topWeight, e.top, w - markRoom);
    Face& value = lineFace(e, e.size, e.weight, e.text, w);
    const double h1 = std::max(lineHeight(top), markSide), h2 = lineHeight(value);
    const double y0 = box.top() + (box.height() - (h1 + h2 + e.spacing)) / 2;
    const bool trailing = e.kind == K::netColumn;
    auto place = [&](const Face& f, const QString& t) {
        const double tw = textWidth(f, t, e.monoDigits);
        return trailing ? x + w - tw : e.leading ? x : x + (w - tw) / 2;
    };
    double topX = place(top, e.top);
    if (markSide > 0) {
        // The mark and the tag centred together.
        const double group = markRoom + textWidth(top, e.top, e.monoDigits);
        const double left = x + std::max(0.0, (w - group) / 2);
        drawMark(p, e, left, y0 + (h1 - markSide) / 2, markSide);
        topX = left + markRoom;
    }
    p.setPen(colourOf(e.topColor));
    drawText(p, top, topX, y0 + (h1 - lineHeight(top)) / 2 + top.metrics.ascent(), e.top, e.monoDigits);
    p.setPen(colourOf(e.color));
    drawText(p, value, place(value, e.text), y0 + h1 + e.spacing + value.metrics.ascent(), e.text,
             e.monoDigits);
}

// The bars stand on the frame's floor, 2 points wide and 1 apart in the wide label; in a square
// they share its width and their heights, given for a 16-point frame, scale to its height.
void drawBars(QPainter& p, const E& e, const QRectF& box) {
    const double fh = heightOf(e);
    const QRectF frame(box.left(), box.top() + (box.height() - fh) / 2, widthOf(e), fh);
    const QColor c = colourOf(e.color);
    const double inner = frame.width() - 2;
    const double slot = e.width > 0 && !e.bars.isEmpty() ? inner / e.bars.size() : 3;
    const double barW = e.width > 0 ? std::max(1.0, slot * 2 / 3) : 2;
    const double scale = (fh - 2) / 16;
    double bx = frame.left() + 1 + (e.width > 0 ? (slot - barW) / 2 : 0);
    for (double h : e.bars) {
        const double bh = std::max(1.0, h * scale);
        p.fillRect(QRectF(bx, frame.bottom() - 1 - bh, barW, bh), c);
        bx += slot;
    }
    QColor outline = c;
    outline.setAlphaF(outline.alphaF() * 0.6f);
    p.setPen(QPen(outline, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(0.35, 0.35, -0.35, -0.35), 2, 2);
}

// One upright bar per reading, each on its own faint track, so a reading near zero still shows
// where it stands.
// Bars of a few pixels blur when their edges fall between pixels: each edge goes to a whole one.
QRectF snapped(const QRectF& r, qreal dpr) {
    const auto to = [dpr](double v) { return std::round(v * dpr) / dpr; };
    const double left = to(r.left()), top = to(r.top());
    return QRectF(QPointF(left, top),
                  QPointF(std::max(to(r.right()), left + 1 / dpr), std::max(to(r.bottom()), top + 1 / dpr)));
}

void drawLevels(QPainter& p, const E& e, const QRectF& box) {
    const int n = int(e.bars.size());
    if (n == 0) return;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
    QRectF frame = snapped(QRectF(box.left() + (box.width() - e.width) / 2,
                                  box.top() + (box.height() - e.height) / 2, e.width, e.height),
                           dpr);
    // Laid out in whole pixels, a pixel or more between bars: bars of a pixel or two that share
    // an edge would read as one.
    const int wide = int(std::lround(frame.width() * dpr));
    const int gap = n > 1 ? std::max(1, int(std::lround(wide / double(n) * 0.25))) : 0;
    const int bar = std::max(1, (wide - gap * (n - 1)) / n);
    const int used = bar * n + gap * (n - 1);
    const double x0 = frame.left() + std::max(0, wide - used) / 2 / dpr;

    // The top row: the warning at its left, the mini graph across the rest.
    if (!e.symbol.isEmpty() || !e.history.isEmpty()) {
        const double rowH = std::round(e.height * 0.28 * dpr) / dpr;
        double left = frame.left();
        if (!e.symbol.isEmpty()) {
            E mark = e;
            mark.topColor = e.color;
            drawMark(p, mark, left, frame.top(), rowH);
            left += rowH + 1 / dpr;
        }
        if (!e.history.isEmpty()) {
            const int count = int(e.history.size());
            const double room = frame.right() - left;
            const double slot = room / count;
            const double barW = std::max(1 / dpr, std::floor(slot * 2 / 3 * dpr) / dpr);
            const QColor c = colourOf(e.barColor);
            for (int i = 0; i < count; ++i) {
                const double h =
                    std::max(1 / dpr, std::round(std::clamp(e.history[i], 0.0, 1.0) * rowH * dpr) / dpr);
                p.fillRect(snapped(QRectF(left + i * slot, frame.top() + rowH - h, barW, h), dpr), c);
            }
        }
        frame.setTop(frame.top() + rowH + 1 / dpr);
    }
    // The tags under the bars, each as wide as its bar and a gap allow.
    if (!e.labels.isEmpty()) {
        const double slot = (bar + gap) / dpr;
        double size = std::min(e.height * 0.36, slot * 1.5);
        Face* f = &faceOf(size, W::bold);
        for (const QString& l : e.labels)
            while (size > 3 && textWidth(*f, l, false) > slot + gap / dpr)
                f = &faceOf(size -= 0.5, W::bold);
        // Tags of capitals need no room below their baseline: the line is as tall as they are.
        const double labelH = std::ceil((f->metrics.capHeight() + 1) * dpr) / dpr;
        const double baseline = frame.bottom() - 1 / dpr;
        p.setPen(colourOf(e.color));
        for (int i = 0; i < n && i < e.labels.size(); ++i) {
            const double centre = x0 + (i * (bar + gap) + bar / 2.0) / dpr;
            drawText(p, *f, centre - textWidth(*f, e.labels[i], false) / 2, baseline, e.labels[i], false);
        }
        frame.setBottom(frame.bottom() - labelH);
    }
    double x = x0;
    for (int i = 0; i < n; ++i) {
        const QColor c = colourOf(i < e.barColors.size() ? e.barColors[i] : e.color);
        const QRectF track(x, frame.top(), bar / dpr, frame.height());
        QColor faint = c;
        faint.setAlphaF(faint.alphaF() * 0.3f);
        p.fillRect(track, faint);
        const double h =
            std::max(1 / dpr, std::round(std::clamp(e.bars[i], 0.0, 1.0) * track.height() * dpr) / dpr);
        p.fillRect(QRectF(track.left(), track.bottom() - h, track.width(), h), c);
        x += (bar + gap) / dpr;
    }
}

void drawElement(QPainter& p, const E& e, const QRectF& box) {
    switch (e.kind) {
    case K::symbol: {
        const double side = symbolSide(e);
        drawSymbol(
            p, e,
            QRectF(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side));
        break;
    }
    case K::text: {
        Face& f = textFace(e);
        p.setPen(colourOf(e.color));
        const double tw = textWidth(f, e.text, e.monoDigits);
        const double x = e.width > 0 && !e.leading ? box.left() + (box.width() - tw) / 2 : box.left();
        const double top = box.top() + (box.height() - lineHeight(f)) / 2;
        if (e.plate) {
            // The letters let the panel show through the plate.
            QPainterPath plate;
            plate.addRoundedRect(QRectF(box.left(), top, box.width(), lineHeight(f)), 1.5, 1.5);
            p.fillPath(plate, colourOf(e.color));
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.setPen(Qt::black);
        }
        drawText(p, f, x, top + f.metrics.ascent(), e.text, e.monoDigits);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case K::column:
    case K::netColumn:
        drawColumn(p, e, box);
        break;
    case K::miniBars:
        drawBars(p, e, box);
        break;
    case K::levelIcon: {
        const double side = symbolSide(e);
        const double w = box.width();
        const double top = box.top() + (box.height() - heightOf(e)) / 2;
        drawSymbol(p, e, QRectF(box.left() + (w - side) / 2, top, side, side));
        if (e.barWidth) {
            QPainterPath bar;
            const double r = e.barThickness / 2;
            bar.addRoundedRect(
                QRectF(box.left() + (w - barSlot(e)) / 2, top + side + 1, *e.barWidth, e.barThickness), r, r);
            p.fillPath(bar, colourOf(e.barColor));
        }
        break;
    }
    case K::levels:
        drawLevels(p, e, box);
        break;
    }
}
} // namespace

namespace {
double contentWidth(const LabelModel& m) {
    double w = 0;
    for (int i = 0; i < m.elements.size(); ++i)
        w = m.vertical ? std::max(w, widthOf(m.elements[i]))
                       : w + widthOf(m.elements[i]) + (i ? m.spacing : 0);
    return w;
}

double contentHeight(const LabelModel& m) {
    double h = 0;
    for (int i = 0; i < m.elements.size(); ++i)
        h += heightOf(m.elements[i]) + (i ? m.spacing : 0);
    return h;
}
} // namespace

QSizeF LabelPainter::size(const LabelModel& m) {
    if (m.width > 0) return {m.width, m.height};
    return {std::ceil(contentWidth(m) + 2 * m.padding), m.height};
}

void LabelPainter::paint(QPainter& p, const LabelModel& m, const QPointF& origin) {
    p.save();
    p.translate(origin);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m.vertical) {
        const double width = size(m).width();
        double y = (m.height - contentHeight(m)) / 2;
        for (const E& e : m.elements) {
            const double w = widthOf(e), h = heightOf(e);
            const double x = e.leading ? m.padding : (width - w) / 2;
            drawElement(p, e, QRectF(x, y, w, h));
            y += h + m.spacing;
        }
    } else {
        double x = m.width > 0 ? (m.width - contentWidth(m)) / 2 : m.padding;
        for (const E& e : m.elements) {
            const double w = widthOf(e);
            drawElement(p, e, QRectF(x, 0, w, m.height));
            x += w + m.spacing;
        }
    }
    p.restore();
}

QImage LabelPainter::render(const LabelModel& m, qreal dpr) {
    if (dpr <= 0) dpr = 2;
    const QSizeF s = size(m);
    QImage img(QSize(int(std::ceil(s.width() * dpr)), int(std::ceil(s.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paint(p, m, QPointF(0, 0));
    return img;
}
