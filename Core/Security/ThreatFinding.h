#pragma once
// One finding of the malware check: what it is, the file it concerns, why it was flagged, how
// serious it is and whether the screen may offer to move it to the Trash.
#include <QMetaType>
#include <QString>

struct ThreatFinding {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(int severity READ severityValue)
    Q_PROPERTY(bool canRemove MEMBER canRemove)
    Q_PROPERTY(QString id READ id)
public:
    enum Severity { info = 0, review = 1, suspicious = 2, adware = 3 };
    Q_ENUM(Severity)

    QString title;
    QString path; // empty when there is no file to show
    QString reason;
    Severity severity = info;
    bool canRemove = false;
    // A systemd user unit's file name when the finding is one, so a removal can stop it.
    QString unit;

    QString id() const { return title + '|' + path + '|' + reason; }
    int severityValue() const { return int(severity); }
    bool serious() const { return severity == suspicious || severity == adware; }
    bool operator==(const ThreatFinding&) const = default;
};

Q_DECLARE_METATYPE(ThreatFinding)
