#pragma once
// What one history range card shows, asked of the shared history store for its series and
// range each time the store closes a minute or the range changes.
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class HistoryRangeData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString series READ series WRITE setSeries NOTIFY inputsChanged)
    Q_PROPERTY(QString range READ range WRITE setRange NOTIFY inputsChanged)
    Q_PROPERTY(QStringList ranges READ ranges CONSTANT)
    Q_PROPERTY(QString defaultRange READ defaultRange CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY inputsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString header READ header NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)
    // {label, value, tone}: tone "series", "primary" or "warn".
    Q_PROPERTY(QVariantList strip READ strip NOTIFY changed)
    Q_PROPERTY(QVariant buckets READ buckets NOTIFY changed)
public:
    explicit HistoryRangeData(QObject* parent = nullptr);

    QString series() const { return m_series; }
    void setSeries(const QString& s);
    QString range() const { return m_range; }
    void setRange(const QString& r);
    QStringList ranges() const;
    QString defaultRange() const;
    QString title() const;
    QString symbol() const;
    bool empty() const { return m_empty; }
    QString header() const { return m_header; }
    QString footnote() const { return m_footnote; }
    QVariantList strip() const { return m_strip; }
    QVariant buckets() const { return m_buckets; }

    // Asks the store again, with "now" taken at this moment.
    Q_INVOKABLE void refresh();

signals:
    void inputsChanged();
    void changed();

private:
    QString m_series = QStringLiteral("cpu");
    QString m_range;
    bool m_empty = true;
    QString m_header, m_footnote;
    QVariantList m_strip;
    QVariant m_buckets;
};
