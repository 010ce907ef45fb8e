#pragma once
// The system symbols the screens name ("cpu", "fan.fill", …), drawn from the embedded icon set
// (qrc:/icons/<symbol>.svg) in any tint; a name without an icon draws a neutral glyph.
// QML reaches them as image://symbol/<name>?color=%23rrggbb&weight=2.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

class QQmlEngine;

namespace SymbolImages {
bool has(const QString& name);
// The SVG of the symbol, or of the neutral glyph, with its colour set to `tint` and its
// strokes to `weight` (on the icon set's 24-unit grid).
QByteArray svg(const QString& name, const QColor& tint, double weight = 2);
QImage render(const QString& name, const QColor& tint, const QSize& size, double weight = 2);
// Makes image://symbol/… known to an engine (once per engine, before a screen loads).
void install(QQmlEngine& engine);
} // namespace SymbolImages

class SymbolImageProvider : public QQuickImageProvider {
public:
    SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
