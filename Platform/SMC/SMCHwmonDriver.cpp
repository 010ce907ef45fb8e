#include "Platform/SMC/SMCHwmonDriver.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/SMC/SMCKeyTableDriver.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::mutex writerMutex;
HwmonFanWriter fanWriter;

// hwmon0, hwmon1, … hwmon10 in number order, not text order.
QList<int> numbered(const QStringList& names, const QRegularExpression& re) {
    QList<int> out;
    for (const QString& n : names) {
        const auto m = re.match(n);
        if (m.hasMatch()) out.append(m.captured(1).toInt());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The key a temperature takes when what its chip reports matches a known sensor.
QString knownTempKey(const QString& chip, const QString& label, int channel, int chipOrdinal) {
    const QString l = label.trimmed();
    const QString ll = l.toLower();
    if (chip == "coretemp") {
        if (ll == "package id 0") return "TC0D";
        static const QRegularExpression core("^core (\\d+)$");
        const auto m = core.match(ll);
        if (m.hasMatch()) {
            const int k = m.captured(1).toInt();
            if (k < 8) return QString("TC%1C").arg(k + 1);
            if (k < 99) return QString("Tp%1").arg(k + 1, 2, 10, QChar('0'));
        }
        return {};
    }
    if (chip == "k10temp" || chip == "zenpower") {
        if (ll == "tctl") return "TC0P";
        if (ll == "tdie") return "TC0D";
        static const QRegularExpression ccd("^tccd(\\d+)$");
        const auto m = ccd.match(ll);
        if (m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 8)
            return QString("TC%1C").arg(m.captured(1).toInt());
        return {};
    }
    if (chip == "amdgpu" || chip == "radeon" || chip == "nouveau") {
        if (ll == "edge") return "TGDE";
        if (ll == "junction") return "TGDD";
        if (ll == "mem") return "TGVF";
        if (channel == 1 && l.isEmpty()) return "TG0D";
        return {};
    }
    if (chip == "nvme") {
        const bool composite = ll == "composite" || (l.isEmpty() && channel == 1);
        if (chipOrdinal == 0) {
            if (composite) return "TH0F";
            if (ll == "sensor 1") return "TH0a";
            if (ll == "sensor 2") return "TH0b";
        } else if (chipOrdinal == 1) {
            if (composite) return "TH1a";
            if (ll == "sensor 1") return "TH1b";
        }
        return {};
    }
    if (chip.startsWith("pch_")) return "TPCD";
    if (chip.startsWith("iwlwifi")) return "TW0P";
    if (chip.startsWith("BAT") || chip == "battery")
        return channel == 1 ? "TB0T" : QString("TB%1T").arg(channel - 1);
    // Chips that label their channels plainly (laptop embedded controllers).
    if (ll == "cpu") return "TC0P";
    if (ll == "gpu") return "TG0P";
    if (ll == "ambient") return "TA0V";
    if (ll == "sodimm" || ll == "memory") return "TM0P";
    return {};
}

QString knownPowerKey(const QString& chip) {
    if (chip == "amdgpu" || chip == "radeon" || chip == "nouveau") return "PG0R";
    if (chip == "power_meter") return "PSTR";
    return {};
}

using Platform::readNumber;

} // namespace

void setHwmonFanWriter(HwmonFanWriter writer) {
    std::lock_guard g(writerMutex);
    fanWriter = std::move(writer);
}

QList<SMCHwmonDriver::Key> SMCHwmonDriver::layout(const QString& root) {
    QList<Key> temps, fans, power;
    QSet<QString> used;
    int fallback = 0;
    int fanNumber = 0;
    QMap<QString, int> chipOrdinal;

    const QDir rootDir(root);
    static const QRegularExpression hwmonRe("^hwmon(\\d+)$");
    for (int h : numbered(rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot), hwmonRe)) {
        const QString dir = root + "/hwmon" + QString::number(h);
        const QString chip = Platform::readLine(dir + "/name");
        const int ordinal = chipOrdinal[chip]++;
        const QStringList files = QDir(dir).entryList(QDir::Files | QDir::System);

        static const QRegularExpression tempRe("^temp(\\d+)_input$");
        for (int n : numbered(files, tempRe)) {
            const QString base = dir + "/temp" + QString::number(n);
            QString key = knownTempKey(chip, Platform::readLine(base + "_label"), n, ordinal);
            if (key.isEmpty() || used.contains(key)) {
                do
                    key = QString("Tz%1").arg(++fallback, 2, 10, QChar('0'));
                while (used.contains(key));
                if (fallback > 99) continue;
            }
            used.insert(key);
            Key k;
            k.key = key;
            k.type = smcFourCC("flt ");
            k.size = 4;
            k.source = Source::scaled;
            k.path = base + "_input";
            k.scale = 0.001;
            temps.append(k);
        }

        static const QRegularExpression fanRe("^fan(\\d+)_input$");
        for (int n : numbered(files, fanRe)) {
            // Fan keys have one digit for the fan number.
            if (fanNumber > 9) break;
            const QString f = "F" + QString::number(fanNumber);
            const QString base = dir + "/fan" + QString::number(n);
            auto fanKey = [&](const QString& suffix, Source src, const QString& path, uint32_t type,
                              uint32_t size) {
                Key k;
                k.key = f + suffix;
                k.type = type;
                k.size = size;
                k.source = src;
                k.path = path;
                k.fan = fanNumber;
                k.hwmonDir = dir;
                k.channel = n;
                fans.append(k);
            };
            fanKey("Ac", Source::plain, base + "_input", smcFourCC("flt "), 4);
            if (files.contains("fan" + QString::number(n) + "_min"))
                fanKey("Mn", Source::plain, base + "_min", smcFourCC("flt "), 4);
            if (files.contains("fan" + QString::number(n) + "_max"))
                fanKey("Mx", Source::plain, base + "_max", smcFourCC("flt "), 4);
            fanKey("Md", Source::fanMode, dir + "/pwm" + QString::number(n) + "_enable", smcFourCC("ui8 "),
                   1);
            fanKey("Tg", Source::fanTarget, base + "_target", smcFourCC("flt "), 4);
            ++fanNumber;
        }

        static const QRegularExpression powerRe("^power(\\d+)_(input|average)$");
        const QString pkey = knownPowerKey(chip);
        if (!pkey.isEmpty() && !used.contains(pkey)) {
            const QList<int> channels = numbered(files, powerRe);
            if (!channels.isEmpty()) {
                const QString base = dir + "/power" + QString::number(channels.first());
                Key k;
                k.key = pkey;
                k.type = smcFourCC("flt ");
                k.size = 4;
                k.source = Source::scaled;
                k.path = files.contains(QString("power%1_input").arg(channels.first())) ? base + "_input"
                                                                                        : base + "_average";
                k.scale = 1e-6; // microwatts
                power.append(k);
                used.insert(pkey);
            }
        }
    }

    QList<Key> keys;
    if (temps.isEmpty() && fans.isEmpty() && power.isEmpty()) return keys;
    Key count;
    count.key = "#KEY";
    count.type = smcFourCC("ui32");
    count.size = 4;
    count.source = Source::constant;
    keys.append(count);
    if (fanNumber > 0) {
        Key fnum;
        fnum.key = "FNum";
        fnum.type = smcFourCC("ui8 ");
        fnum.size = 1;
        fnum.source = Source::constant;
        fnum.constant = fanNumber;
        keys.append(fnum);
    }
    keys += fans;
    keys += power;
    keys += temps;
    keys[0].constant = keys.size();
    return keys;
}

std::shared_ptr<SMCHwmonDriver> SMCHwmonDriver::open() {
    QList<Key> keys = layout(Platform::sysPath("class/hwmon"));
    if (keys.isEmpty()) return nullptr;
    return std::make_shared<SMCHwmonDriver>(std::move(keys));
}

SMCHwmonDriver::SMCHwmonDriver(QList<Key> keys) : m_keys(std::move(keys)) {
    for (const Key& k : m_keys)
        m_codes.append(smcFourCC(k.key.toLatin1().leftJustified(4, ' ').constData()));
}

int SMCHwmonDriver::call(uint32_t selector, const SMCParam& in, SMCParam& out) {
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
            double e = 0;
            // A fan without a pwm control is always the system's.
            v = readNumber(key->path, &e) && e == 1 ? 1 : 0;
            break;
        }
        case Source::fanTarget:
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
        HwmonFanWriter writer;
        {
            std::lock_guard g(writerMutex);
            writer = fanWriter;
        }
        if (key->fan < 0 || !writer || in.keyInfo.dataSize != key->size ||
            !csmc::decode(key->type, key->size, in.bytes, &v)) {
            out.result = 0x86; // not writable here
            return 0;
        }
        HwmonFanWrite w;
        w.fan = key->fan;
        w.suffix = key->key.mid(2);
        w.hwmonDir = key->hwmonDir;
        w.channel = key->channel;
        w.value = v;
        if (!writer(w)) out.result = 0x86;
        return 0;
    }
    default:
        out.result = 0x82;
        return 0;
    }
}
