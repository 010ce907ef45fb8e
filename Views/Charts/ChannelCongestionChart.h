/*
 * Holds the bars' data, the two marked channels and the channel range, and fits them into
 * ChartItem by overriding its plot, drawing, sampling and hover functions. The setters all store
 * through assign(), which reports the change to the base class, while scales and positions are
 * worked out from these fields whenever they are asked for.
 */
#pragma once
// The Wi-Fi page's channel chart: one bar per channel of a band, counting the nearby networks on
// it.
#include "Views/Charts/ChartItem.h"
#include <QtQml/qqmlregistration.h>

#include <QVariantList>

class ChannelCongestionChart : public ChartItem {
    Q_OBJECT
    QML_ELEMENT
    // [{channel, count, color, tipTitle, tipValue, tipSecondary}] in ascending channel order.
    Q_PROPERTY(QVariantList loads READ loads WRITE setLoads NOTIFY inputsChanged)
    Q_PROPERTY(int currentChannel READ currentChannel WRITE setCurrentChannel NOTIFY inputsChanged)
    Q_PROPERTY(int suggestion READ suggestion WRITE setSuggestion NOTIFY inputsChanged) // 0: none
    Q_PROPERTY(int lower READ lower WRITE setLower NOTIFY inputsChanged)
    Q_PROPERTY(int upper READ upper WRITE setUpper NOTIFY inputsChanged)
    Q_PROPERTY(double barWidth READ barWidth NOTIFY plotRectChanged)
public:
    explicit ChannelCongestionChart(QQuickItem* parent = nullptr);
    QVariantList loads() const { return m_loads; }
    void setLoads(const QVariantList& v);
    int currentChannel() const { return m_current; }
    void setCurrentChannel(int c);
    int suggestion() const { return m_suggestion; }
    void setSuggestion(int c);
    int lower() const { return m_lower; }
    void setLower(int v);
    int upper() const { return m_upper; }
    void setUpper(int v);
    double barWidth() const;
    // The hover as the pointer over channel `channel` sets it.
    Q_INVOKABLE void hoverChannel(int channel);

protected:
    int hoverCount() const override { return int(m_loads.size()); }
    // Left at its default, since hoverMoveEvent() finds the bar from the channel under the pointer
    // and sets the index itself.
    ChartHover::Scale hoverScale() const override { return {}; }
    std::optional<double> sampleX(int i) const override;
    QRectF computePlot(const QRectF& bounds) const override;
    void draw(QPainter& p) override;
    void fillTip(QObject* tip, int index) const override;
    void hoverMoveEvent(QHoverEvent* e) override;

private:
    // Stores without comparing, so setting an equal value reports a change too. Field and value
    // must have the same type, as T is deduced from both.
    template <class T> void assign(T& field, const T& value) {
        field = value;
        inputsUpdated();
    }
    double xOf(double channel) const;
    double yOf(double count) const;
    double yTop() const;
    int channelAt(int i) const;
    QColor colorOf(const QString& name) const;
    QVariantList m_loads;
    // A marked channel of 0 means none, as draw() tests for values above 0.
    int m_current = 0, m_suggestion = 0, m_lower = 0, m_upper = 14;
};
