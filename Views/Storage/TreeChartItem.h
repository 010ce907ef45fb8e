#pragma once
// The common ground of the painted storage tree charts: the shown node (the scanner's focus or
// root), `hovered`, the pointer's hand, the routes of a click and a double click, and one cached
// layer of opaque shapes that a hover change only blits before filling the hovered shape.
#include "Core/Storage/FileTree.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageScanner.h"
#include "Core/Storage/TreeChartLayout.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainterPath;

class TreeChartItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TreeChartItem)
    QML_UNCREATABLE("a base of the tree charts")
    Q_PROPERTY(StorageScanner* scanner READ scanner WRITE setScanner NOTIFY scannerChanged)
    Q_PROPERTY(StorageBrowser* browser READ browser WRITE setBrowser NOTIFY browserChanged)
    Q_PROPERTY(FileNode hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(FileNode shown READ shown NOTIFY shownChanged)
public:
    explicit TreeChartItem(QQuickItem* parent = nullptr);
    ~TreeChartItem() override;

    StorageScanner* scanner() const { return m_scanner; }
    void setScanner(StorageScanner* s);
    StorageBrowser* browser() const { return m_browser; }
    void setBrowser(StorageBrowser* b) {
        m_browser = b;
        emit browserChanged();
    }
    FileNode hovered() const { return m_hovered; }
    void setHovered(const FileNode& n);
    FileNode shown() const;
    // Without a scanner: the node to show (the benchmark draws trees of its own).
    void setNode(const FileNode& n);

    // The node under a point of the item, or an invalid node.
    Q_INVOKABLE FileNode nodeAt(double x, double y);
    // Pointer moves and leaves, as the hover events call them.
    Q_INVOKABLE void hoverAt(double x, double y);
    Q_INVOKABLE void leave();
    // A single click: into the browser (the sunburst's centre: up one level).
    Q_INVOKABLE virtual void clickAt(double x, double y);
    // A double click: zoom into a folder.
    Q_INVOKABLE void zoomAt(double x, double y);

    void paint(QPainter* painter) override;
    // The whole layer as a full repaint would draw it, for the benchmark.
    QImage renderLayer(const QSizeF& size, double dpr);

signals:
    void scannerChanged();
    void browserChanged();
    void hoveredChanged();
    void shownChanged();
    // The Menu key or Shift+F10 on a segment: the node menu the secondary click opens.
    void menuRequested(const FileNode& node);

protected:
    // The chart's shapes for the current shown node and size.
    virtual void relayout(const FileTree& tree, uint32_t shown, const QSizeF& size) = 0;
    virtual std::optional<uint32_t> hit(const QPointF& p) const = 0;
    virtual std::optional<uint32_t> zoomHit(const QPointF& p) const { return hit(p); }
    virtual void paintShapes(QPainter& p) const = 0;
    // The hovered node's shape, filled white over the layer.
    virtual void paintHover(QPainter& p, uint32_t node) const = 0;
    // The opaque colour of a chart colour over the chart's background.
    QColor resolve(const ChartColor& c) const;
    // Layouts are stale: the tree, the focus, the size or a depth changed.
    void invalidate();
    void ensureLayout();
    bool m_dark = false;

    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverMoveEvent(QHoverEvent* e) override;
    void hoverLeaveEvent(QHoverEvent* e) override;
    // The keyboard walks the segments of the shown folder, marked as the pointer marks them.
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // The shown folder's segments the keys step through: those drawn, largest first.
    QList<FileNode> keySegments() const;
    void open(const FileNode& n);
    QPointer<StorageScanner> m_scanner;
    QPointer<StorageBrowser> m_browser;
    FileNode m_hovered;
    // Where the pointer last hovered, in the scene.
    QPointF m_pointer{-1, -1};
    FileNode m_node;
    bool m_laidOut = false;
    QImage m_layer;
    QSizeF m_layerSize;
    double m_layerDpr = 0;
    bool m_layerDark = false;
};
