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

double widthOf(const E& e) {
    switch (e.kind) {
    case K::symbol:
        return symbolSide(e);
    case K::text:
        return textWidth(faceOf(e.size, e.weight), e.text, e.monoDigits);
    case K::column:
    case K::netColumn:
        if (e.width > 0) return e.width;
        return std::max(textWidth(faceOf(e.topSize, e.topWeight), e.top, e.monoDigits),
                        textWidth(faceOf(e.size, e.weight), e.text, e.monoDigits));
    case K::miniBars:
        return e.bars.size() * 3.0 - (e.bars.isEmpty() ? 0 : 1) + 2;
    case K::levelIcon:
        return std::max(symbolSide(e), 14.0);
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

// The face for a line of a column: smaller where the line would be wider than the column and
// the column asks to fit.
Face& lineFace(const E& e, double size, W weight, const QString& text, double w) {
    Face* f = &faceOf(size, weight);
    if (!e.shrinkToFit) return *f;
    for (double s = size; s > 5 && textWidth(*f, text, e.monoDigits) > w; s -= 0.5)
        f = &faceOf(s - 0.5, weight);
    return *f;
}

// Two lines centred on the label's middle; the trailing edge for the network column.
void drawColumn(QPainter& p, const E& e, double x, double w, double height) {
    Face& top = lineFace(e, e.topSize, e.topWeight, e.top, w);
    Face& value = lineFace(e, e.size, e.weight, e.text, w);
    const double h1 = lineHeight(top), h2 = lineHeight(value);
    const double y0 = (height - (h1 + h2 + e.spacing)) / 2;
    const bool trailing = e.kind == K::netColumn;
    auto place = [&](const Face& f, const QString& t) {
        const double tw = textWidth(f, t, e.monoDigits);
        return trailing ? x + w - tw : x + (w - tw) / 2;
    };
    p.setPen(colourOf(e.topColor));
    drawText(p, top, place(top, e.top), y0 + top.metrics.ascent(), e.top, e.monoDigits);
    p.setPen(colourOf(e.color));
    drawText(p, value, place(value, e.text), y0 + h1 + e.spacing + value.metrics.ascent(), e.text,
             e.monoDigits);
}

void drawBars(QPainter& p, const E& e, double x, double height) {
    const QRectF frame(x, (height - 18) / 2, widthOf(e), 18);
    const QColor c = colourOf(e.color);
    double bx = frame.left() + 1;
    for (double h : e.bars) {
        p.fillRect(QRectF(bx, frame.bottom() - 1 - h, 2, h), c);
        bx += 3;
    }
    QColor outline = c;
    outline.setAlphaF(outline.alphaF() * 0.6f);
    p.setPen(QPen(outline, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(0.35, 0.35, -0.35, -0.35), 2, 2);
}
} // namespace

namespace {
double contentWidth(const LabelModel& m) {
    double w = 0;
    for (int i = 0; i < m.elements.size(); ++i)
        w += widthOf(m.elements[i]) + (i ? m.spacing : 0);
    return w;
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
    double x = m.width > 0 ? (m.width - contentWidth(m)) / 2 : m.padding;
    for (const E& e : m.elements) {
        const double w = widthOf(e);
        switch (e.kind) {
        case K::symbol: {
            const double side = symbolSide(e);
            drawSymbol(p, e, QRectF(x, (m.height - side) / 2, side, side));
            break;
        }
        case K::text: {
            Face& f = faceOf(e.size, e.weight);
            p.setPen(colourOf(e.color));
            drawText(p, f, x, (m.height - lineHeight(f)) / 2 + f.metrics.ascent(), e.text, e.monoDigits);
            break;
        }
        case K::column:
        case K::netColumn:
            drawColumn(p, e, x, w, m.height);
            break;
        case K::miniBars:
            drawBars(p, e, x, m.height);
            break;
        case K::levelIcon: {
            const double side = symbolSide(e);
            const double top = (m.height - (side + 3)) / 2;
            drawSymbol(p, e, QRectF(x + (w - side) / 2, top, side, side));
            if (e.barWidth) {
                QPainterPath bar;
                bar.addRoundedRect(QRectF(x + (w - 14) / 2, top + side + 1, *e.barWidth, 2), 1, 1);
                p.fillPath(bar, colourOf(e.barColor));
            }
            break;
        }
        }
        x += w + m.spacing;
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
