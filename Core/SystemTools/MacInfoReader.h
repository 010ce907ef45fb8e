#pragma once
// The computer's identity and specifications as finished display texts: name, model, processor,
// cores, memory, serial, firmware, graphics and the displays on them. One blocking read.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <utility>

struct MacSpecs {
    QString marketingName;
    QString modelID;
    QString chip;
    QString cores;
    QString memory;
    QString serial;
    QString bootROM;
    QList<std::pair<QString, QString>> displays; // name, detail
    QStringList gpus;
};

namespace MacInfoReader {
// A screen of the window system, read on the main thread and handed to the read.
struct Screen {
    QString name;
    double refreshRate = 0;
};

struct Options {
    // The profiler's JSON (hardware and displays). Default: built from this machine's facts.
    std::function<QString()> profile;
    // The cached marketing names ("CPU Names"); default: none.
    std::function<QVariantMap()> cpuNames;
    // The processor brand fallback; default: the kernel's model name.
    std::function<QString()> brand;
    QList<Screen> screens;
    int mainScreen = 0; // index into `screens`, -1 when there is none
};

MacSpecs read(const Options& options = {});
} // namespace MacInfoReader
