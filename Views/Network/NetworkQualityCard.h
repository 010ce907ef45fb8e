/*
 * Keeps display-ready values for QML and replaces them together. The getters return stored members
 * and compute nothing; refresh() does the work and raises changed(), the one signal that the
 * changing properties share. Before the first refresh() the texts are empty, the dates invalid and
 * the lines unset. The formatters and probeNote() don't depend on that stored state, so they can
 * be called at any time.
 */
#pragma once
// The Network page's quality card: the verdict, the ping figures and the router and internet
// lines, re-read from the latency engine whenever the page refreshes.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QVariant>

class NetworkQualityCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Network page makes its cards")
    Q_PROPERTY(QColor toneColor READ toneColor NOTIFY changed)
    Q_PROPERTY(QString verdictTitle READ verdictTitle NOTIFY changed)
    Q_PROPERTY(QString verdictDetail READ verdictDetail NOTIFY changed)
    Q_PROPERTY(QString pingCount READ pingCount NOTIFY changed)
    Q_PROPERTY(QString latency READ latency NOTIFY changed)
    Q_PROPERTY(QString jitter READ jitter NOTIFY changed)
    Q_PROPERTY(QString loss READ loss NOTIFY changed)
    Q_PROPERTY(bool lossWarns READ lossWarns NOTIFY changed)
    Q_PROPERTY(QVariant routerLine READ routerLine NOTIFY changed)
    Q_PROPERTY(QVariant internetLine READ internetLine NOTIFY changed)
    Q_PROPERTY(QDateTime qualityStart READ qualityStart NOTIFY changed)
    Q_PROPERTY(QDateTime qualityEnd READ qualityEnd NOTIFY changed)
    Q_PROPERTY(QString qualityEmpty READ qualityEmpty NOTIFY changed)
    Q_PROPERTY(QString qualityFooter READ qualityFooter NOTIFY changed)
    Q_PROPERTY(QString probeNote READ probeNote CONSTANT)

public:
    // A parent, when given, deletes the card with itself through Qt's object tree; without one the
    // creator owns it.
    explicit NetworkQualityCard(QObject* parent = nullptr) : QObject(parent) {}

    QColor toneColor() const { return m_toneColor; }
    QString verdictTitle() const { return m_verdictTitle; }
    QString verdictDetail() const { return m_verdictDetail; }
    QString pingCount() const { return m_pingCount; }
    QString latency() const { return m_latency; }
    QString jitter() const { return m_jitter; }
    QString loss() const { return m_loss; }
    bool lossWarns() const { return m_lossWarns; }
    QVariant routerLine() const { return m_routerLine; }
    QVariant internetLine() const { return m_internetLine; }
    QDateTime qualityStart() const { return m_qualityStart; }
    QDateTime qualityEnd() const { return m_qualityEnd; }
    QString qualityEmpty() const { return m_qualityEmpty; }
    QString qualityFooter() const { return m_qualityFooter; }
    QString probeNote() const;

    // The shown axis and value texts of the quality chart.
    Q_INVOKABLE QString millisecondText(double ms) const;
    Q_INVOKABLE QString millisecondAxis(double ms) const;

    // Must be called again for new samples or a changed theme to show, since the card has no timer
    // and connects to no signal itself.
    void refresh();

signals:
    // Sent after each refresh, even when the values came out the same.
    void changed();

private:
    // A copy of the theme's colour taken during refresh(), not a live link to the theme.
    QColor m_toneColor;
    QString m_verdictTitle, m_verdictDetail, m_pingCount, m_latency, m_jitter, m_loss;
    bool m_lossWarns = false;
    // Held as QVariant so that this header needs no knowledge of the line type.
    QVariant m_routerLine, m_internetLine;
    // The two ends of the chart's time axis, set from the same window so that they belong
    // together.
    QDateTime m_qualityStart, m_qualityEnd;
    QString m_qualityEmpty, m_qualityFooter;
};
