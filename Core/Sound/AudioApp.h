#pragma once
// One app that plays through the sound server: the streams of one client process.
#include <QMetaType>
#include <QString>
#include <QVector>
#include <functional>

struct AudioApp {
    Q_GADGET
    Q_PROPERTY(quint32 id MEMBER id)
    Q_PROPERTY(qint32 pid MEMBER pid)
    Q_PROPERTY(QString bundleID MEMBER bundleID)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString iconPath MEMBER iconPath)
public:
    quint32 id = 0;
    qint32 pid = 0; // 0: a stream that named no process
    QString bundleID;
    QString name;
    bool isPlaying = false;
    QString icon;             // a theme icon name, a file, or "app"
    QString iconPath;         // the desktop entry the icon comes from; empty without one
    QVector<quint32> streams; // the server's stream indices
    bool operator==(const AudioApp&) const = default;
};

namespace AudioAppNaming {
// Cuts a helper's bundle id back to its app's ("org.x.App.helper.GPU" → "org.x.App").
QString parentBundle(const QString& bundleID);
// The display name: the first name unless it is a helper's, then the parent app's running name,
// then the first name after all, the bundle id's last part, "App <pid>".
QString name(const QString& firstName, const QString& bundleID, qint32 pid,
             const std::function<QString(const QString& bundleID)>& runningName);
} // namespace AudioAppNaming
