#pragma once
// What the displays screen draws, read afresh from the display engine on each call: one card's
// facts, pills, brightness and picker per display, the arrangement diagram and the banner's
// seconds. The screen calls it again every second while no change is pending.
#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DisplaysPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // `revision` only ties a QML binding to the screen's refresh tick.
    Q_INVOKABLE QVariantList cards(bool showAllModes, int revision) const;
    // Switches to the mode the tile or rate button stands for; false when nothing changed.
    Q_INVOKABLE bool applyMode(quint32 display, quint32 mode) const;
    Q_INVOKABLE QVariantList diagram(double width, double height, int revision) const;
    // The mirroring switch is on while any display shows another's picture.
    Q_INVOKABLE bool anyMirrored(int revision) const;
    // The colour card's states, read from the system on each call; undefined when absent.
    Q_INVOKABLE QVariant nightShift(int revision) const;
    Q_INVOKABLE QVariant nightShiftStrength(int revision) const;
    Q_INVOKABLE QVariant trueTone(int revision) const;
    Q_INVOKABLE int bannerSeconds(const QDateTime& deadline, const QDateTime& now) const;
};
