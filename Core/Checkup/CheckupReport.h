#pragma once
// The value one checkup run produces: titled groups of judged items plus the hands-on test
// verdicts, the figures the screens derive from them, and their form in last-checkup.json.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

struct CheckItem {
    enum class Status { pass, warn, fail, info };

    QUuid id = QUuid::createUuid();
    QString title;
    QString value;
    QString detail;
    Status status = Status::info;
    std::optional<QString> section;

    static QString rawValue(Status s);
    static std::optional<Status> fromRawValue(const QString& raw);
    bool operator==(const CheckItem&) const = default;
};

struct CheckGroup {
    QString title;
    QString symbol;
    QList<CheckItem> items;

    // The most serious verdict; `info` never raises it and an empty group is `pass`.
    CheckItem::Status worst() const;
    bool operator==(const CheckGroup&) const = default;
};

struct CheckupReport {
    QDateTime date;
    QString macName;
    QString model;
    QString serial;
    QList<CheckGroup> groups;
    QMap<QString, bool> manualTests;

    // 100 less 12 per failure and 4 per warning, the hands-on verdicts counted as items; never
    // below 0.
    int score() const;
    QList<CheckItem> failures() const;
    QList<CheckItem> warnings() const;

    QJsonObject toJson() const;
    // All or nothing: any missing key, wrong type, unknown status or malformed id gives none.
    static std::optional<CheckupReport> fromJson(const QJsonObject& o);
    bool operator==(const CheckupReport&) const = default;
};
