#pragma once
// An SMC driver over the kernel's hwmon sensors, so a Linux machine shows its own temperatures,
// fans and power: temperatures as T-keys (named after what the chip reports where a known key
// fits, else Tz + a number), fans and power readings as the keys SMCKeys.h declares (the fan
// count, then each fan's fields). Reads go to the files at every call. Writes to fan keys are handed to the
// fan writer the driver was opened with; without one they are refused.
#include "CSMC/SMCDriver.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/SMC/SMCKeys.h"

#include <QList>
#include <QString>
#include <functional>

// One write to a fan key, decoded: fan is the SMC fan number, suffix the key's field
// (SMCKeys::Fan::kMode or kTarget, or another two letters), hwmonDir the chip's folder and channel the N of
// its fanN_* / pwmN* files.
struct HwmonFanWrite {
    int fan = 0;
    QString suffix;
    QString hwmonDir;
    int channel = 0;
    double value = 0;
};
// Returns true when the write was applied.
using HwmonFanWriter = std::function<bool(const HwmonFanWrite&)>;

class SMCHwmonDriver : public SMCDriver {
public:
    enum class Source {
        scaled,   // a file read as a number times `scale` (m°C, µW)
        plain,    // a file read as it stands (fan rpm)
        constant, // a fixed value (the key and fan counts, a graphics card fan's mark)
        fanMode,  // pwmN_enable: 1 (manual) reads 1, anything else 0
        fanTarget // fanN_target, else the current speed
    };
    struct Key {
        QString key;
        uint32_t type = 0;
        uint32_t size = 0;
        Source source = Source::plain;
        QString path;     // the file read
        double scale = 1; // value = file number × scale
        double constant = 0;
        int fan = -1;     // for fan keys: the SMC fan number
        QString hwmonDir; // for fan keys
        int channel = 0;  // for fan keys
    };

    struct Options {
        QString root = Platform::sysPath("class/hwmon");
        HwmonFanWriter fanWriter; // the fan helper's; the application's driver has none
    };

    // Walks the hwmon tree; null when it offers no key at all.
    static std::shared_ptr<SMCHwmonDriver> open(const Options& options);
    explicit SMCHwmonDriver(QList<Key> keys, HwmonFanWriter fanWriter = {});

    int call(uint32_t selector, const SMCParam& in, SMCParam& out) override;
    const QList<Key>& keys() const { return m_keys; }

    // The keys a hwmon tree offers, in index order (the key count first).
    static QList<Key> layout(const QString& hwmonRoot);

private:
    QList<Key> m_keys;
    QList<uint32_t> m_codes; // the key codes, same index
    HwmonFanWriter m_fanWriter;
};
