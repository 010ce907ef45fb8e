#pragma once
// The alert event log: the newest events first, capped, kept in alerts.json for its owner only;
// a log that does not decode is set aside and never overwritten.
#include "Core/Base/JsonStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

struct AlertEvent {
    Q_GADGET
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(QString ruleID MEMBER ruleID)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString body MEMBER body)
    // The rule's symbol, `bell` for callers that are not rules.
    Q_PROPERTY(QString symbol READ symbol)
public:
    QUuid id;
    QDateTime date;
    QString ruleID;
    QString title;
    QString body;
    QString idText() const { return id.toString(QUuid::WithoutBraces).toUpper(); }
    QString symbol() const;
    bool operator==(const AlertEvent&) const = default;
};
Q_DECLARE_METATYPE(AlertEvent)

class AlertEventLog {
public:
    static constexpr int maxEvents = 200;

    // Reads the log at `path`, creating its folder.
    explicit AlertEventLog(const QString& path);

    const QList<AlertEvent>& events() const { return m_events; }
    const QString& path() const { return m_path; }
    // Puts the event first, drops the oldest past the cap and writes the log.
    void add(const AlertEvent& event);
    void clear();

private:
    void load();
    void write();

    QString m_path;
    JsonStore::File m_file;
    QList<AlertEvent> m_events;
};
