/*
 * Draws a chart of the folder in view and handles its pointer and keyboard input. Changes to
 * scanner, node or size call invalidate, and the next paint or hit test lays the chart out again
 * through ensureLayout. The shapes are kept in an image, with the mark of the hovered node painted
 * over it. Pointer and keyboard share that one mark, m_hovered. Clicks and Return lead to the
 * browser, while zooming sets the scanner's focus, whose change signal brings the chart up to
 * date.
 */
#include "TreeChartItem.h"

#include "Core/Storage/StorageRoutes.h"
#include "Core/Storage/StorageScanner.h"
#include "HandCursor.h"
#include "Views/Style/Theme.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QQuickWindow>
#include <algorithm>

TreeChartItem::TreeChartItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptHoverEvents(true);
    setAntialiasing(true);
    setActiveFocusOnTab(true);
    m_dark = Theme::shared().dark();
    // A theme change needs no new layout: paint sees that m_layerDark differs and renders the
    // shapes again.
    connect(&Theme::shared(), &Theme::changed, this, [this] {
        m_dark = Theme::shared().dark();
        update();
    });
}

// Matches the push in hoverAt, for an item destroyed while the pointer is still over a segment.
TreeChartItem::~TreeChartItem() {
    HandCursor::pop(this);
}

void TreeChartItem::setScanner(StorageScanner* s) {
    if (m_scanner == s) return;
    // Without this the former scanner's signals would go on resetting a chart that no longer shows
    // it.
    if (m_scanner) disconnect(m_scanner, nullptr, this, nullptr);
    m_scanner = s;
    if (s) {
        const auto changed = [this] {
            invalidate();
            emit shownChanged();
        };
        connect(s, &StorageScanner::focusChanged, this, changed);
        connect(s, &StorageScanner::rootChanged, this, changed);
    }
    invalidate();
    emit scannerChanged();
    emit shownChanged();
}

void TreeChartItem::setNode(const FileNode& n) {
    m_node = n;
    invalidate();
    emit shownChanged();
}

// With a scanner its focus wins, then its root, and a node set by setNode is not looked at. An
// invalid focus thus means the chart shows the whole scan.
FileNode TreeChartItem::shown() const {
    if (!m_scanner) return m_node;
    const FileNode f = m_scanner->focus();
    return f.isValid() ? f : m_scanner->root();
}

void TreeChartItem::setHovered(const FileNode& n) {
    if (n == m_hovered) return;
    m_hovered = n;
    emit hoveredChanged();
    update();
}

// Drops the layout and the rendered shapes together, since the image is drawn from the layout. The
// work itself waits for the next ensureLayout, so several changes in a row cost one layout.
void TreeChartItem::invalidate() {
    m_laidOut = false;
    m_layer = QImage();
    update();
}

void TreeChartItem::ensureLayout() {
    if (m_laidOut) return;
    m_laidOut = true;
    const FileNode s = shown();
    if (!s.isValid()) {
        // An empty tree replaces the former layout, so shapes of a folder no longer shown do not
        // linger.
        relayout(FileTree(), FileTree::kNone, size());
        return;
    }
    relayout(*s.tree(), s.index(), size());
}

// Hit tests can arrive before the first paint or just after a change, so the layout is brought up
// to date first. The hit is an index within the shown tree and becomes a node through at(); a miss
// gives an invalid node.
FileNode TreeChartItem::nodeAt(double x, double y) {
    ensureLayout();
    const FileNode s = shown();
    const std::optional<uint32_t> n = s.isValid() ? hit(QPointF(x, y)) : std::nullopt;
    return n ? s.at(*n) : FileNode();
}

void TreeChartItem::hoverAt(double x, double y) {
    const FileNode n = nodeAt(x, y);
    setHovered(n);
    if (n.isValid())
        HandCursor::push(this);
    else
        HandCursor::pop(this);
}

void TreeChartItem::leave() {
    setHovered({});
    HandCursor::pop(this);
}

void TreeChartItem::clickAt(double x, double y) {
    open(nodeAt(x, y));
}

void TreeChartItem::open(const FileNode& n) {
    // The scanner's display root goes along when there is a scanner, otherwise none.
    if (n.isValid() && m_browser)
        StorageRoutes::open(n, *m_browser, m_scanner ? m_scanner->displayRoot() : std::nullopt);
}

QList<FileNode> TreeChartItem::keySegments() const {
    QList<FileNode> out = shown().children();
    // Nothing is drawn for an empty file or folder: there is nothing to mark.
    out.removeIf([](const FileNode& n) { return n.size() <= 0; });
    return out;
}

void TreeChartItem::focusInEvent(QFocusEvent* e) {
    // A pointer resting where it is keeps off the mark the keyboard sets now.
    if (window()) m_pointer = QPointF(window()->mapFromGlobal(QCursor::pos()));
    const QList<FileNode> segments = keySegments();
    // A mark already on one of the segments stays; otherwise the first takes it. value(0) gives an
    // invalid node for an empty list, which clears the mark.
    if (!segments.contains(m_hovered)) setHovered(segments.value(0));
    QQuickPaintedItem::focusInEvent(e);
}

void TreeChartItem::focusOutEvent(QFocusEvent* e) {
    setHovered({});
    QQuickPaintedItem::focusOutEvent(e);
}

// Arrows step through the shown folder's segments, largest first; Return opens the marked one
// in the browser as a click does, Space zooms into a folder as a double click does, Backspace or
// Alt+Up zooms back out to the folder around, and the Menu key or Shift+F10 asks for its node
// menu.
void TreeChartItem::keyPressEvent(QKeyEvent* e) {
    const QList<FileNode> segments = keySegments();
    const int count = int(segments.size());
    // This is -1 when the mark is on no segment, for example a deeper node the pointer chose. Both
    // arrow directions then land on segment 0.
    const int at = int(segments.indexOf(m_hovered));
    // Keys on the number pad carry their own modifier; dropping it lets the pad's Enter pass the
    // NoModifier tests below.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Backspace && mods == Qt::NoModifier) ||
        (e->key() == Qt::Key_Up && mods == Qt::AltModifier)) {
        const FileNode from = m_scanner ? m_scanner->focus() : FileNode();
        // With no focus the chart is already at the root, and the ignored event goes on to the
        // parent item.
        if (!from.isValid()) return e->ignore();
        const FileNode up = from.parent();
        // Going up to the root clears the focus instead of setting it to the root. From root/a/b
        // the first step focuses a, the second clears the focus.
        m_scanner->setFocus(up.isValid() && !(up == m_scanner->root()) ? up : FileNode());
        // Out again, the keyboard is on the folder it was in.
        setHovered(from);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (count > 0) setHovered(segments.at(at < 0 ? 0 : std::max(0, at - 1)));
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The step stops at the ends instead of wrapping: with 5 segments and the mark on 4,
        // min(4, 5) stays on 4.
        if (count > 0) setHovered(segments.at(std::min(count - 1, at + 1)));
        return;
    case Qt::Key_Home:
        if (count > 0) setHovered(segments.first());
        return;
    case Qt::Key_End:
        if (count > 0) setHovered(segments.last());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier && m_hovered.isValid()) return open(m_hovered);
        break;
    case Qt::Key_Space:
        if (mods == Qt::NoModifier && m_hovered.isDirectory() && m_scanner) {
            m_scanner->setFocus(m_hovered);
            // The segments are asked for again after the focus moved, so the mark lands inside the
            // folder just entered.
            setHovered(keySegments().value(0));
            return;
        }
        break;
    case Qt::Key_Menu:
        if (m_hovered.isValid()) return emit menuRequested(m_hovered);
        break;
    case Qt::Key_F10:
        if (mods == Qt::ShiftModifier && m_hovered.isValid()) return emit menuRequested(m_hovered);
        break;
    default:
        break;
    }
    e->ignore();
}

// Zooming uses zoomHit, not the hit behind hovering and clicking, and acts on folders only. The
// mark is cleared because the picture it belonged to is replaced.
void TreeChartItem::zoomAt(double x, double y) {
    ensureLayout();
    const FileNode s = shown();
    if (!s.isValid() || !m_scanner) return;
    const std::optional<uint32_t> i = zoomHit(QPointF(x, y));
    if (!i) return;
    const FileNode n = s.at(*i);
    if (!n.isDirectory()) return;
    m_scanner->setFocus(n);
    setHovered({});
}

// Mixes the colour with the window background and returns an opaque one, so overlapping shapes do
// not shine through each other. At opacity 0.5 a channel of 0.2 over a background of 1.0 becomes
// 1.0 * 0.5 + 0.2 * 0.5 = 0.6. A negative series is grey, and series numbers past the palette's
// end start over.
QColor TreeChartItem::resolve(const ChartColor& c) const {
    const Rgb base =
        c.series < 0 ? Palette::grey(m_dark) : Palette::series()[c.series % int(Palette::series().size())];
    const QColor bg = Theme::shared().windowBackground();
    const double a = c.opacity * base.a;
    return QColor::fromRgbF(float(bg.redF() * (1 - a) + base.r * a),
                            float(bg.greenF() * (1 - a) + base.g * a),
                            float(bg.blueF() * (1 - a) + base.b * a));
}

QImage TreeChartItem::renderLayer(const QSizeF& sz, double dpr) {
    ensureLayout();
    // Sizes are rounded up to whole device pixels: 100.3 wide at ratio 1.5 is 150.45 and becomes
    // 151. The minimum of 1 keeps the image from being null, which a painter cannot draw on.
    QImage img(QSize(qMax(1, qCeil(sz.width() * dpr)), qMax(1, qCeil(sz.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintShapes(p);
    return img;
}

void TreeChartItem::paint(QPainter* painter) {
    ensureLayout();
    const double dpr =
        window() ? window()->effectiveDevicePixelRatio() : painter->device()->devicePixelRatioF();
    // The shapes are rendered again only when size, pixel ratio or theme differ or invalidate
    // dropped the image. A moving mark just redraws the stored image.
    if (m_layer.isNull() || m_layerSize != size() || m_layerDpr != dpr || m_layerDark != m_dark) {
        m_layer = renderLayer(size(), dpr);
        m_layerSize = size();
        m_layerDpr = dpr;
        m_layerDark = m_dark;
    }
    painter->drawImage(QRectF(QPointF(0, 0), size()), m_layer);
    const FileNode s = shown();
    // An index has meaning only within its own tree, so a mark left from an earlier scan is not
    // drawn on the new one.
    if (m_hovered.isValid() && s.isValid() && m_hovered.tree() == s.tree()) {
        painter->setRenderHint(QPainter::Antialiasing);
        paintHover(*painter, m_hovered.index());
    }
}

void TreeChartItem::geometryChange(const QRectF& g, const QRectF& old) {
    QQuickPaintedItem::geometryChange(g, old);
    // A mere move keeps the layout, which depends on the size alone.
    if (g.size() != old.size()) invalidate();
}

void TreeChartItem::hoverMoveEvent(QHoverEvent* e) {
    // The scene repeats a hover at a resting pointer every frame something moves; only a pointer
    // that moves marks a segment, so it does not take the mark the keyboard set.
    if (e->scenePosition() == m_pointer) return;
    m_pointer = e->scenePosition();
    hoverAt(e->position().x(), e->position().y());
}

void TreeChartItem::hoverLeaveEvent(QHoverEvent*) {
    // Forgetting the position lets a pointer that comes back to the very same spot count as moved.
    m_pointer = QPointF(-1, -1);
    leave();
}

void TreeChartItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // An item hidden or taken out of its window gives up the hand cursor at once, without waiting
    // for the pointer to leave.
    if ((change == ItemVisibleHasChanged && !value.boolValue) || (change == ItemSceneChange && !value.window))
        HandCursor::pop(this);
}
