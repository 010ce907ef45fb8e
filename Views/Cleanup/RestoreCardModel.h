#pragma once
// The restore card's reading of the last cleanup's record, and its put-back.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class RestoreCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set by the screen after each cleanup; any change reads the record again.
    Q_PROPERTY(int version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(bool offer READ offer NOTIFY changed)
    Q_PROPERTY(QString offerText READ offerText NOTIFY changed)
    // The outcome of the last restore pressed here; empty before.
    Q_PROPERTY(QString result READ result NOTIFY changed)
public:
    using QObject::QObject;
    int version() const { return m_version; }
    void setVersion(int v);
    bool offer() const { return !m_offerText.isEmpty(); }
    QString offerText() const { return m_offerText; }
    QString result() const { return m_result; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void restore();

signals:
    void versionChanged();
    void changed();

private:
    int m_version = -1;
    QString m_offerText;
    QString m_result;
};
