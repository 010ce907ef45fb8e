/*
 * Turns the hwmon folders of a Linux machine into a fixed list of SMC keys and answers controller
 * calls from that list. layout() walks the chips in number order while one Layout object collects
 * Key records, each saying how its value is obtained. open() hands the list to the constructor,
 * which packs every key name into a code at the same index. From then on call() finds a key by
 * index or code, reads or computes its value and encodes it in the key's type; writes pass through
 * the same lookup to the fan writer. The list does not change after opening, so a sensor that
 * appears later needs a new driver.
 */
#include "Platform/SMC/SMCHwmonDriver.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/SMC/SMCKeyTableDriver.h"
#include "Platform/SMC/SMCKeys.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Key = SMCHwmonDriver::Key;
using Source = SMCHwmonDriver::Source;

// hwmon0, hwmon1, … hwmon10 in number order, not text order.
QList<int> numbered(const QStringList& names, const QRegularExpression& re) {
    // temp1_input, temp10_input and temp2_input give 1, 2, 10. Names that do not match are passed
    // over, and a number met twice, as with power1_input and power1_average, is kept once.
    QList<int> out;
    for (const QString& n : names) {
        const auto m = re.match(n);
        if (m.hasMatch()) out.append(m.captured(1).toInt());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool isGraphicsChip(const QString& chip) {
    return chip == "amdgpu" || chip == "radeon" || chip == "nouveau";
}

// The key a temperature takes when what its chip reports matches a known sensor.
QString knownTempKey(const QString& chip, const QString& label, int channel, int chipOrdinal) {
    namespace T = Platform::SMCKeys::Temperature;
    // An empty result means that no known key fits; addTemperatures() then hands out a Tz number.
    // Labels are compared in lower case, chip names exactly as the chip spells them.
    const QString l = label.trimmed();
    const QString ll = l.toLower();
    if (chip == "coretemp") {
        if (ll == "package id 0") return T::kCpuDie;
        static const QRegularExpression core("^core (\\d+)$");
        const auto m = core.match(ll);
        if (m.hasMatch()) {
            // Labels count cores from 0 and keys from 1: core 0 is TC1C, core 7 is TC8C, core 8 is
            // Tp09. Core 98 is the last with two digits (Tp99); core 99 would make a key of five
            // characters, so it gets no known key.
            const int k = m.captured(1).toInt();
            if (k < 8) return T::cpuCore(k + 1);
            if (k < 99) return T::performanceCore(k + 1);
        }
        return {};
    }
    if (chip == "k10temp" || chip == "zenpower") {
        if (ll == "tctl") return T::kCpuProximity;
        if (ll == "tdie") return T::kCpuDie;
        static const QRegularExpression ccd("^tccd(\\d+)$");
        const auto m = ccd.match(ll);
        // These numbers already start at 1, so tccd1 is TC1C without a shift. Anything outside 1
        // to 8 gets no known key.
        if (m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 8)
            return T::cpuCore(m.captured(1).toInt());
        return {};
    }
    if (isGraphicsChip(chip)) {
        if (ll == "edge") return T::kGpuEdge;
        if (ll == "junction") return T::kGpuDieAMD;
        if (ll == "mem") return T::kGpuMemory;
        // A card that leaves its first channel unlabelled still gets a GPU key; further unlabelled
        // channels do not.
        if (channel == 1 && l.isEmpty()) return T::kGpuDie;
        return {};
    }
    if (chip == "nvme") {
        // The first channel counts as the whole drive when it has no label. The ordinal then
        // separates the drives: the first has keys for two sensors, the second for one, and from
        // the third drive on every reading falls back to a Tz number.
        const bool composite = ll == "composite" || (l.isEmpty() && channel == 1);
        if (chipOrdinal == 0) {
            if (composite) return T::kSsd;
            if (ll == "sensor 1") return T::kSsdA;
            if (ll == "sensor 2") return T::kSsdB;
        } else if (chipOrdinal == 1) {
            if (composite) return T::kSsd2A;
            if (ll == "sensor 1") return T::kSsd2B;
        }
        return {};
    }
    // These chips are known by name alone, so the label plays no part. A second channel on the
    // same chip yields the same key again, and addTemperatures() gives it a Tz number instead.
    if (chip.startsWith("pch_")) return T::kPlatformControllerHub;
    if (chip.startsWith("iwlwifi")) return T::kWireless;
    if (chip.startsWith("BAT") || chip == "battery")
        return channel == 1 ? QString(T::kBattery) : T::batteryCell(channel - 1);
    // Chips that label their channels plainly (laptop embedded controllers).
    if (ll == "cpu") return T::kCpuProximity;
    if (ll == "gpu") return T::kGpuProximity;
    if (ll == "ambient") return T::kAmbient;
    if (ll == "sodimm" || ll == "memory") return T::kMemoryProximity;
    return {};
}

QString knownPowerKey(const QString& chip) {
    if (isGraphicsChip(chip)) return Platform::SMCKeys::kGraphicsPower;
    if (chip == "power_meter") return Platform::SMCKeys::kSystemPower;
    return {};
}

Key key(const QString& name, uint32_t type, uint32_t size, Source source, const QString& path = {}) {
    Key k;
    k.key = name;
    k.type = type;
    k.size = size;
    k.source = source;
    k.path = path;
    return k;
}

// A reading of one file, as a four-byte float times the file's unit.
Key scaledKey(const QString& name, const QString& path, double scale) {
    // With a scale of 0.001 a file holding 45500 reads as 45.5.
    Key k = key(name, smcFourCC("flt "), 4, Source::scaled, path);
    k.scale = scale;
    return k;
}

// One chip folder as the layout walks it.
struct Chip {
    QString dir;
    QString name;    // what the chip calls itself (its name file)
    int ordinal = 0; // how many chips of the same name came before it
    QStringList files;
};

// The walk over the chips in number order. Temperature keys are unique across chips: a second
// sensor that would take a known key, and every unknown one, gets the next free Tz number. Fans
// are numbered across chips as well.
class Layout {
public:
    void addTemperatures(const Chip& chip);
    void addFans(const Chip& chip);
    void addPower(const Chip& chip);
    // The key count and the fan count, then fans, power and temperatures; nothing when no sensor was found.
    QList<Key> keys() const;

private:
    // Kept as three lists because the walk goes chip by chip while the finished index order goes
    // by kind.
    QList<Key> m_temps, m_fans, m_power;
    // Temperature and power names already given out, over all chips. Fan keys need no entry, since
    // the running fan number makes them unique.
    QSet<QString> m_used;
    int m_fallback = 0;
    int m_fanCount = 0;
};

void Layout::addTemperatures(const Chip& chip) {
    static const QRegularExpression tempRe("^temp(\\d+)_input$");
    for (int n : numbered(chip.files, tempRe)) {
        const QString base = chip.dir + "/temp" + QString::number(n);
        QString name = knownTempKey(chip.name, Platform::readLine(base + "_label"), n, chip.ordinal);
        // The first sensor to claim a known key keeps it, so the order of chips and channels
        // decides who gets it. The counter is raised before use, which makes Tz01 the first
        // fallback, and the loop steps over names already in use.
        if (name.isEmpty() || m_used.contains(name)) {
            do
                name = QLatin1String(Platform::SMCKeys::Temperature::kUnknownPrefix) +
                       QString("%1").arg(++m_fallback, 2, 10, QChar('0'));
            while (m_used.contains(name));
            // Past Tz99 the name would have five characters, so the sensor is left out. The
            // counter never goes back, and later sensors without a known key are left out too.
            if (m_fallback > 99) continue;
        }
        m_used.insert(name);
        m_temps.append(scaledKey(name, base + "_input", 0.001)); // millidegrees
    }
}

void Layout::addFans(const Chip& chip) {
    static const QRegularExpression fanRe("^fan(\\d+)_input$");
    for (int n : numbered(chip.files, fanRe)) {
        // Fan keys have one character for the fan number.
        if (m_fanCount >= Platform::SMCKeys::kMaxFans) return;
        const QString channel = QString::number(n);
        const QString base = chip.dir + "/fan" + channel;
        // Captures the fan count by reference, so all fields of one fan share a number until the
        // count is raised at the end of the loop. Folder and channel are stored with every key
        // because a write has to find the chip's files from the key alone.
        auto fanKey = [&](const char* field, Source src, const QString& path, uint32_t type, uint32_t size) {
            Key k = key(Platform::SMCKeys::fanKey(m_fanCount, field), type, size, src, path);
            k.fan = m_fanCount;
            k.hwmonDir = chip.dir;
            k.channel = n;
            m_fans.append(k);
        };
        namespace F = Platform::SMCKeys::Fan;
        fanKey(F::kActual, Source::plain, base + "_input", smcFourCC("flt "), 4);
        if (chip.files.contains("fan" + channel + "_min"))
            fanKey(F::kMin, Source::plain, base + "_min", smcFourCC("flt "), 4);
        if (chip.files.contains("fan" + channel + "_max"))
            fanKey(F::kMax, Source::plain, base + "_max", smcFourCC("flt "), 4);
        // Unlike the limits above, mode and target are listed whether or not their files exist;
        // call() has an answer for each when the file is missing.
        fanKey(F::kMode, Source::fanMode, chip.dir + "/pwm" + channel + "_enable", smcFourCC("ui8 "), 1);
        fanKey(F::kTarget, Source::fanTarget, base + "_target", smcFourCC("flt "), 4);
        // A graphics card's own fan: the machine's fan names (left, right) are not for it.
        if (isGraphicsChip(chip.name)) {
            fanKey(F::kOnGraphicsCard, Source::constant, {}, smcFourCC("ui8 "), 1);
            m_fans.last().constant = 1;
        }
        ++m_fanCount;
    }
}

void Layout::addPower(const Chip& chip) {
    // One reading per known chip: the first channel, its instant value where it has one.
    static const QRegularExpression powerRe("^power(\\d+)_(input|average)$");
    const QString name = knownPowerKey(chip.name);
    // With two graphics chips only the first that has a power file gets the key; the other's power
    // is not listed.
    if (name.isEmpty() || m_used.contains(name)) return;
    const QList<int> channels = numbered(chip.files, powerRe);
    if (channels.isEmpty()) return;
    // The channel taken is the lowest number present, which need not be 1. A file holding 45000000
    // reads as 45 W.
    const QString base = chip.dir + "/power" + QString::number(channels.first());
    const bool instant = chip.files.contains(QString("power%1_input").arg(channels.first()));
    m_power.append(scaledKey(name, base + (instant ? "_input" : "_average"), 1e-6)); // microwatts
    m_used.insert(name);
}

QList<Key> Layout::keys() const {
    QList<Key> keys;
    if (m_temps.isEmpty() && m_fans.isEmpty() && m_power.isEmpty()) return keys;
    keys.append(key(kSMCKeyCountKey, smcFourCC("ui32"), 4, Source::constant));
    if (m_fanCount > 0) {
        keys.append(key(Platform::SMCKeys::kFanCount, smcFourCC("ui8 "), 1, Source::constant));
        keys.last().constant = m_fanCount;
    }
    keys += m_fans;
    keys += m_power;
    keys += m_temps;
    // Set last, when the length is final, and it counts itself: one ordinary fan with both limits
    // and one temperature give 1 + 1 + 5 + 1 = 8. This entry must stay at index 0 for the line to
    // hit it.
    keys[0].constant = keys.size();
    return keys;
}

using Platform::readNumber;

} // namespace

QList<SMCHwmonDriver::Key> SMCHwmonDriver::layout(const QString& root) {
    Layout layout;
    QMap<QString, int> chipOrdinal;
    static const QRegularExpression hwmonRe("^hwmon(\\d+)$");
    for (int h : numbered(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), hwmonRe)) {
        Chip chip;
        chip.dir = root + "/hwmon" + QString::number(h);
        chip.name = Platform::readLine(chip.dir + "/name");
        // The first chip of a name gets 0, the next 1, as the map starts a new name at 0.
        chip.ordinal = chipOrdinal[chip.name]++;
        chip.files = QDir(chip.dir).entryList(QDir::Files | QDir::System);
        layout.addTemperatures(chip);
        layout.addFans(chip);
        layout.addPower(chip);
    }
    return layout.keys();
}

std::shared_ptr<SMCHwmonDriver> SMCHwmonDriver::open(const Options& options) {
    QList<Key> keys = layout(options.root);
    if (keys.isEmpty()) return nullptr;
    return std::make_shared<SMCHwmonDriver>(std::move(keys), options.fanWriter);
}

SMCHwmonDriver::SMCHwmonDriver(QList<Key> keys, HwmonFanWriter fanWriter)
    : m_keys(std::move(keys)), m_fanWriter(std::move(fanWriter)) {
    // m_codes must keep the order of m_keys, since call() uses an index found in one to look into
    // the other. The padding gives smcFourCC() four characters even for a shorter name.
    for (const Key& k : m_keys)
        m_codes.append(smcFourCC(k.key.toLatin1().leftJustified(4, ' ').constData()));
}

int SMCHwmonDriver::call(uint32_t selector, const SMCParam& in, SMCParam& out) {
    // A nonzero return means the call itself failed. Trouble with a key is reported in out.result,
    // with a return of 0.
    if (selector != kSMCStructSelector) return 1;
    if (in.command == kSMCKeyAtIndex) {
        if (in.index < 0 || in.index >= m_keys.size()) {
            out.result = kSMCKeyNotFound;
            return 0;
        }
        out.key = m_codes[in.index];
        return 0;
    }
    const int at = int(m_codes.indexOf(in.key));
    const Key* key = at >= 0 ? &m_keys[at] : nullptr;
    if (!key) {
        out.result = kSMCKeyNotFound;
        return 0;
    }
    switch (in.command) {
    case kSMCKeyInfo:
        out.keyInfo.dataSize = key->size;
        out.keyInfo.dataType = key->type;
        return 0;
    case kSMCReadKey: {
        double v = 0;
        bool ok = true;
        switch (key->source) {
        case Source::constant:
            v = key->constant;
            break;
        case Source::scaled:
        case Source::plain:
            ok = readNumber(key->path, &v);
            v *= key->scale;
            break;
        case Source::fanMode: {
            // ok stays true even when the file cannot be read, so the mode always has an answer: a
            // file holding 1 gives 1, while 2 or no file gives 0.
            double e = 0;
            // A fan without a pwm control is always the system's.
            v = readNumber(key->path, &e) && e == 1 ? 1 : 0;
            break;
        }
        case Source::fanTarget:
            // Without a target file the fan's present speed stands in, and the read fails only
            // when that file cannot be read either.
            if (!readNumber(key->path, &v))
                ok = readNumber(key->hwmonDir + "/fan" + QString::number(key->channel) + "_input", &v);
            break;
        }
        const QByteArray b = ok ? SMCKeyTableDriver::encode(key->type, v) : QByteArray();
        if (b.isEmpty()) {
            out.result = 0x85; // the sensor did not answer this time
            return 0;
        }
        std::memcpy(out.bytes, b.constData(), std::min<size_t>(b.size(), 32));
        return 0;
    }
    case kSMCWriteKey: {
        double v = 0;
        // The fan number is -1 for temperatures, power and the two counts, which refuses them
        // here. Every field of a fan passes, its speed and limits included, so it is the writer
        // that decides which suffixes it acts on.
        if (key->fan < 0 || !m_fanWriter || in.keyInfo.dataSize != key->size ||
            !csmc::decode(key->type, key->size, in.bytes, &v)) {
            out.result = 0x86; // not writable here
            return 0;
        }
        HwmonFanWrite w;
        w.fan = key->fan;
        // Drops the "F" and the fan's one-character number: F0Md leaves Md.
        w.suffix = key->key.mid(2);
        w.hwmonDir = key->hwmonDir;
        w.channel = key->channel;
        w.value = v;
        if (!m_fanWriter(w)) out.result = 0x86;
        return 0;
    }
    default:
        out.result = 0x82;
        return 0;
    }
}
