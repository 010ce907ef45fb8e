/*
 * Each chart derives from TreeChartItem and supplies the layout, the hit test and the two paint
 * passes. What relayout() stores in the private members is what the other overrides read, so those
 * members change together. A change of depth makes the layout stale, and the list accessors return
 * whatever the last relayout left.
 */
#pragma once
// The three painted tree charts of the storage screen: the sunburst's rings, the treemap's
// nested tiles and the icicle's columns.
#include "TreeChartItem.h"

// Segments are placed by angle and depth around m_centre, each depth one ring width further out.
class SunburstChart : public TreeChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxDepth READ maxDepth WRITE setMaxDepth NOTIFY maxDepthChanged)
    Q_PROPERTY(double ring READ ring NOTIFY ringChanged)
public:
    using TreeChartItem::TreeChartItem;
    int maxDepth() const { return m_maxDepth; }
    void setMaxDepth(int d);
    // Computed from the present size and depth, whereas m_ring keeps the width the arcs were laid
    // out with.
    double ring() const { return TreeChart::ringWidth(size(), m_maxDepth); }
    // Inside the centre disc: up one level; elsewhere: into the browser.
    void clickAt(double x, double y) override;
    // The centre's first line: the root shows the last component of its path.
    Q_INVOKABLE QString centreName(const FileNode& n) const;
    // A reference to the live list: the next relayout replaces its contents.
    const std::vector<TreeChart::Arc>& arcs() const { return m_arcs; }

signals:
    void maxDepthChanged();
    void ringChanged();

protected:
    void relayout(const FileTree& tree, uint32_t shown, const QSizeF& size) override;
    std::optional<uint32_t> hit(const QPointF& p) const override;
    void paintShapes(QPainter& p) const override;
    void paintHover(QPainter& p, uint32_t node) const override;
    void geometryChange(const QRectF& g, const QRectF& old) override;

private:
    int m_maxDepth = 5;
    std::vector<TreeChart::Arc> m_arcs;
    QPointF m_centre;
    double m_ring = 0;
};

// Overrides zoomHit() as well, so a click and a double click look up tiles differently.
class TreemapChart : public TreeChartItem {
    Q_OBJECT
    QML_ELEMENT
public:
    using TreeChartItem::TreeChartItem;
    const std::vector<TreeChart::Tile>& tiles() const { return m_tiles; }

protected:
    void relayout(const FileTree& tree, uint32_t shown, const QSizeF& size) override;
    std::optional<uint32_t> hit(const QPointF& p) const override;
    std::optional<uint32_t> zoomHit(const QPointF& p) const override;
    void paintShapes(QPainter& p) const override;
    void paintHover(QPainter& p, uint32_t node) const override;

private:
    // Not owned; null while no node is shown, and then paintShapes() draws nothing.
    const FileTree* m_tree = nullptr;
    std::vector<TreeChart::Tile> m_tiles;
};

// Works on rectangles like the treemap, but with a depth limit that QML can set.
class IcicleChart : public TreeChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int depthCount READ depthCount WRITE setDepthCount NOTIFY depthCountChanged)
public:
    using TreeChartItem::TreeChartItem;
    int depthCount() const { return m_depthCount; }
    void setDepthCount(int d);
    const std::vector<TreeChart::Cell>& cells() const { return m_cells; }

signals:
    void depthCountChanged();

protected:
    void relayout(const FileTree& tree, uint32_t shown, const QSizeF& size) override;
    std::optional<uint32_t> hit(const QPointF& p) const override;
    void paintShapes(QPainter& p) const override;
    void paintHover(QPainter& p, uint32_t node) const override;

private:
    int m_depthCount = 5;
    // Not owned, and set anew by each relayout; null means there are no cells.
    const FileTree* m_tree = nullptr;
    std::vector<TreeChart::Cell> m_cells;
};
