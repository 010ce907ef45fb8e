#pragma once
// One sound device as the screens list it, and how its transport reads.
#include <QMap>
#include <QMetaType>
#include <QString>

struct AudioDevice {
    Q_GADGET
    Q_PROPERTY(quint32 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(bool hasOutput MEMBER hasOutput)
    Q_PROPERTY(bool hasInput MEMBER hasInput)
    Q_PROPERTY(QString transport MEMBER transport)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(double sampleRate MEMBER sampleRate)
public:
    quint32 id = 0;
    QString name;
    QString uid;
    bool hasOutput = false;
    bool hasInput = false;
    QString transport;
    QString symbol;
    double sampleRate = 0;
    bool operator==(const AudioDevice&) const = default;
};

namespace AudioTransport {
// Sinks and sources are numbered apart from 0 each; ids keep them apart and are never 0.
quint32 sinkId(quint32 index);
quint32 sourceId(quint32 index);
bool isSourceId(quint32 id);
quint32 indexOf(quint32 id);

struct Described {
    QString transport;
    QString symbol;
    bool operator==(const Described&) const = default;
};
// The label and symbol of a device from what the server says of it.
Described describe(const QMap<QString, QString>& properties, const QString& driver, const QString& activePort,
                   bool output);
} // namespace AudioTransport
