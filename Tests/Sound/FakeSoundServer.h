/*
 * Keeps a whole sound server as plain data in `state`, so engines and screens can be tested with
 * no server process. Readers get a copy through mirror(), and the setters find their device or
 * stream by index and change it before they return. A write to an index that is not in the lists
 * is dropped. No setter calls the listeners: a test that wants them told calls notify().
 * fakeDevice() and fakeStream() build the entries that tests put into the lists.
 */
#pragma once
// A sound server held in memory: the tests set its mirror, and writes land in it the way the
// server would apply them.
#include "Platform/Desktop/SoundServer.h"

#include <QStringList>
#include <cmath>

class FakeSoundServer : public Platform::SoundServer {
public:
    Platform::SoundMirror state;
    std::vector<std::function<void()>> listeners;
    bool refuseDefault = false;
    int refuseStreamStatus = 0; // non-zero: stream writes are refused with it
    QStringList forgotten;
    int streamWrites = 0;
    double streamStep = 0; // non-zero: stream levels are kept in steps of this size, as servers do

    Platform::SoundMirror mirror() const override { return state; }
    void addListener(std::function<void()> onChange) override { listeners.push_back(std::move(onChange)); }
    void notify() {
        for (auto& l : listeners)
            l();
    }
    // Sinks and sources are numbered apart, so index 0 can exist in both and the flag picks the
    // list. The pointer leads into `state` itself and must not be kept once the list is replaced.
    Platform::SoundDevice* device(bool sink, quint32 index) {
        for (auto& d : sink ? state.sinks : state.sources)
            if (d.index == index) return &d;
        return nullptr;
    }
    Platform::SoundStream* stream(quint32 index) {
        for (auto& s : state.streams)
            if (s.index == index) return &s;
        return nullptr;
    }
    void setDeviceVolume(bool sink, quint32 index, const QVector<double>& volumes) override {
        if (auto* d = device(sink, index)) d->volumes = volumes;
    }
    void setDeviceMute(bool sink, quint32 index, bool muted) override {
        if (auto* d = device(sink, index)) d->muted = muted;
    }
    bool setDefault(bool sink, const QString& name) override {
        if (refuseDefault) return false;
        (sink ? state.defaultSink : state.defaultSource) = name;
        return true;
    }
    void setStreamVolume(quint32 index, const QVector<double>& volumes,
                         std::function<void(int)> refused) override {
        // Counted before the refusal and the lookup, so refused writes and writes to a stream that
        // is gone count too.
        ++streamWrites;
        if (refuseStreamStatus) {
            // Runs inside the call, before setStreamVolume returns, and the levels stay as they
            // were. An unknown stream, by contrast, returns without calling it.
            if (refused) refused(refuseStreamStatus);
            return;
        }
        auto* s = stream(index);
        if (!s) return;
        s->volumes = volumes;
        // With a step of 0.25, a level of 0.6 becomes round(2.4) × 0.25 = 0.5, so reading back can
        // differ from what was written.
        if (streamStep > 0)
            for (double& v : s->volumes)
                v = std::round(v / streamStep) * streamStep;
    }
    void forgetStreamLevel(const QString& restoreId) override { forgotten << restoreId; }
};

inline Platform::SoundDevice fakeDevice(quint32 index, const QString& name, const QString& description,
                                        QMap<QString, QString> properties = {},
                                        QVector<double> volumes = {1, 1}) {
    Platform::SoundDevice d;
    d.index = index;
    d.name = name;
    d.description = description;
    d.properties = std::move(properties);
    d.volumes = volumes;
    // Two volumes make a left and right pair; with another count every channel is Centre, so {0.7}
    // gives a single Centre channel.
    if (volumes.size() == 2)
        d.sides = {Platform::ChannelSide::Left, Platform::ChannelSide::Right};
    else
        d.sides = QVector<Platform::ChannelSide>(volumes.size(), Platform::ChannelSide::Centre);
    d.sampleRate = 48000;
    return d;
}

inline Platform::SoundStream fakeStream(quint32 index, qint32 pid, const QString& appName,
                                        bool corked = false) {
    Platform::SoundStream s;
    s.index = index;
    s.corked = corked;
    // A pid of 0 leaves the property out, which gives a stream that names no process.
    if (pid) s.properties["application.process.id"] = QString::number(pid);
    if (!appName.isEmpty()) s.properties["application.name"] = appName;
    s.properties["module-stream-restore.id"] = "sink-input-by-application-name:" + appName;
    s.volumes = {1, 1};
    return s;
}
