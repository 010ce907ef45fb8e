#pragma once
// The overview as QML reaches it: one health assessment per publish and the cards' texts, read
// alike by the header, the attention card and the breakdown.
#include "Core/Monitor/HealthAssessment.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class QQmlPropertyMap;
template <class T, class Key> class KeyedList;

class OverviewPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each part is handed on only when it changed: a tick with the same verdict keeps the
    // attention card's rows as they are. Each key of the header and of the cards reads as a
    // property of its own, announced only when its value changed, so a tick that moves the
    // processor's figure re-reads the processor card alone.
    Q_PROPERTY(QVariant assessment READ assessment NOTIFY assessmentChanged)
    Q_PROPERTY(QObject* header READ headerMap CONSTANT)
    Q_PROPERTY(QObject* cards READ cardsMap CONSTANT)
    // The busiest apps, a row per app with the roles name, iconPath, load and memory.
    Q_PROPERTY(QObject* topApps READ topAppsModel CONSTANT)
    Q_PROPERTY(bool appsSampled READ appsSampled NOTIFY appsChanged)
    // `overview.startCardDismissed`, kept in step with the stored value.
    Q_PROPERTY(
        bool startCardDismissed READ startCardDismissed WRITE setStartCardDismissed NOTIFY startCardChanged)
public:
    static OverviewPageModel& shared();
    static OverviewPageModel* create(QQmlEngine*, QJSEngine*);
    QVariant assessment() const;
    QObject* headerMap() const;
    QObject* cardsMap() const;
    QObject* topAppsModel() const;
    bool appsSampled() const { return m_appsSampled; }

    bool startCardDismissed() const;
    void setStartCardDismissed(bool dismissed);
    // `showScore`, read when the page is built; never written.
    Q_INVOKABLE bool showScore() const;
    Q_INVOKABLE QColor tone(const QString& name) const;
    Q_INVOKABLE QString pointsText(const QVariant& check) const;
    Q_INVOKABLE QVariantMap statusSymbol(const QString& status) const;
    // The page counts itself in while it shows: nobody watching, a tick builds nothing.
    Q_INVOKABLE void watch();
    Q_INVOKABLE void unwatch();
    Q_INVOKABLE void holdProcesses();
    Q_INVOKABLE void releaseProcesses();
    // The start-here card's checkup: the shell runs it.
    Q_INVOKABLE void runCheckup() { emit checkupRequested(); }

signals:
    void assessmentChanged();
    void appsChanged();
    void checkupRequested();
    void startCardChanged();

private:
    // Made only by shared(): with a public default constructor QML makes an instance of its own
    // rather than asking create(), and the shell would listen to the other one.
    explicit OverviewPageModel(QObject* parent = nullptr);
    void refresh();
    // The assessment of the last sample, and the header's and cards' texts handed to their maps.
    void build();
    void refreshApps();

    int m_watchers = 0;
    HealthAssessment m_assessment;
    QQmlPropertyMap* m_headerMap = nullptr;
    QQmlPropertyMap* m_cardsMap = nullptr;
    KeyedList<QVariantMap, QString>* m_topApps = nullptr;
    bool m_appsSampled = false;
};
