/*
 * Draws named symbols from embedded SVG files in a chosen colour and stroke weight. A request from
 * QML goes to `requestImage`, which takes the id apart and calls `render`; that has `svg` recolour
 * the text and then paints it. The raw SVG text is cached by name and shared by all callers under
 * a lock, while the recoloured text and the painted image are made anew each time.
 */
#include "Views/Style/SymbolImages.h"

#include <QQmlEngine>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

namespace {
// A dotted circle: visibly "some symbol" without pretending to be a particular one.
const QByteArray neutralGlyph =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0 -18" stroke-dasharray="2 3.2"/><path d="M12 12h.01"/></svg>)";

// The lock is needed because image providers can be called from threads other than the GUI's.
// Names that lead to no icon are cached too, as empty data, so the resources are not searched for
// them again; callers take empty to mean "no icon".
QByteArray source(const QString& name) {
    static QMutex lock;
    static QHash<QString, QByteArray> cache;
    QMutexLocker guard(&lock);
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;
    QByteArray data;
    // A name never reaches outside the icon folder: no separators, no parent steps.
    if (!name.isEmpty() && !name.contains('/') && !name.contains("..")) {
        QFile f(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
        if (f.open(QIODevice::ReadOnly)) data = f.readAll();
    }
    cache.insert(name, data);
    return data;
}
} // namespace

bool SymbolImages::has(const QString& name) {
    return !source(name).isEmpty();
}

QByteArray SymbolImages::svg(const QString& name, const QColor& tint, double weight) {
    QByteArray s = source(name);
    if (s.isEmpty()) s = neutralGlyph;
    // This form of the colour has no alpha; `render` applies that separately. The replacement
    // relies on the icons drawing in `currentColor`.
    const QByteArray hex = tint.name(QColor::HexRgb).toLatin1();
    s.replace("currentColor", hex);
    // Only strokes written exactly as width 2 change, which is the weight the icons are drawn in.
    // A weight of 1.5 gives stroke-width="1.5"; three significant digits are kept.
    if (weight != 2)
        s.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(weight, 'g', 3) + "\"");
    return s;
}

QImage SymbolImages::render(const QString& name, const QColor& tint, const QSize& size, double weight) {
    // A size that is invalid or has a side of zero falls back to the 24-unit grid of the icons,
    // since an empty image could not be painted on.
    const QSize want = size.isValid() && !size.isEmpty() ? size : QSize(24, 24);
    QImage image(want, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg(name, tint, weight));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Puts back the transparency that the hex colour in the SVG text leaves out.
    p.setOpacity(tint.alphaF());
    renderer.render(&p, QRectF(QPointF(0, 0), want));
    return image;
}

// For "cpu?color=%23ff0000&weight=1.5" the name is "cpu", the tint red and the weight 1.5. The #
// has to be sent as %23, as a bare one would start a URL fragment. A colour that can't be read
// becomes black; a weight that is not a number, not above 0 or above 4 becomes 2.
QImage SymbolImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const qsizetype q = id.indexOf('?');
    const QString name = QUrl::fromPercentEncoding((q < 0 ? id : id.left(q)).toUtf8());
    QUrlQuery query(q < 0 ? QString() : id.mid(q + 1));
    QColor tint(query.queryItemValue("color", QUrl::FullyDecoded));
    if (!tint.isValid()) tint = Qt::black;
    bool ok = false;
    double weight = query.queryItemValue("weight").toDouble(&ok);
    if (!ok || weight <= 0 || weight > 4) weight = 2;
    QImage img = SymbolImages::render(name, tint, requestedSize, weight);
    if (size) *size = img.size();
    return img;
}

void SymbolImages::install(QQmlEngine& engine) {
    // The engine takes ownership of the provider. The test makes a second call for the same engine
    // do nothing.
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
}
