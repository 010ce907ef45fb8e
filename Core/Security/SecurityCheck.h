#pragma once
// One judged protection setting of this computer, as the security check reports it.
#include <QMetaType>
#include <QString>

struct SecurityCheck {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int status READ statusValue)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(QString fixURL MEMBER fixURL)
public:
    // `unknown`: the machine could not answer; it is neither passed nor something to improve.
    enum Status { good, warn, bad, info, unknown };
    Q_ENUM(Status)

    QString title;
    Status status = unknown;
    QString value;
    QString explanation;
    // The desktop settings panel that changes the setting; empty when there is none.
    QString fixURL;

    int statusValue() const { return int(status); }
    bool operator==(const SecurityCheck&) const = default;
};

Q_DECLARE_METATYPE(SecurityCheck)
