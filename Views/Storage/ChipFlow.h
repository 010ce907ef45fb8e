#pragma once
// The storage screen's chip container: its children flow left to right at their implicit size
// and wrap to a new row, `spacing` apart both ways. Its implicit height follows its width.
#include <QQuickItem>

class ChipFlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY laidOut)
public:
    explicit ChipFlow(QQuickItem* parent = nullptr);
    double spacing() const { return m_spacing; }
    void setSpacing(double s);
    int rowCount() const { return m_rows; }

signals:
    void spacingChanged();
    void laidOut();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void updatePolish() override;

private:
    QList<QQuickItem*> chips() const;
    double m_spacing = 6;
    int m_rows = 1;
};
