#include "Platform/Kernel/LinuxPower.h"

#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <cmath>
#include <dirent.h>

namespace Platform {

namespace {

using Attributes = QHash<QByteArray, QByteArray>;

struct Supply {
    QString name;
    Attributes a;
    QByteArray get(const char* key) const { return a.value(key); }
    bool has(const char* key) const { return a.contains(key); }
    std::optional<qint64> number(const char* key) const {
        if (!a.contains(key)) return std::nullopt;
        bool ok = false;
        const qint64 v = a.value(key).toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }
};

// The attributes of one supply: its uevent file holds them all in one read; without it, the
// single attribute files.
Attributes readAttributes(const QString& dir) {
    Attributes a;
    const QByteArray uevent = readFile(dir + "/uevent", 64 * 1024);
    for (const QByteArray& line : uevent.split('\n')) {
        if (!line.startsWith("POWER_SUPPLY_")) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        a.insert(line.mid(13, eq - 13).toLower(), line.mid(eq + 1).trimmed());
    }
    if (!a.isEmpty()) return a;
    static const char* const keys[] = {"type",
                                       "scope",
                                       "present",
                                       "status",
                                       "capacity",
                                       "online",
                                       "charge_full_design",
                                       "charge_full",
                                       "charge_now",
                                       "energy_full_design",
                                       "energy_full",
                                       "energy_now",
                                       "voltage_now",
                                       "voltage_min_design",
                                       "current_now",
                                       "power_now",
                                       "temp",
                                       "cycle_count",
                                       "serial_number",
                                       "manufacture_year",
                                       "manufacture_month",
                                       "manufacture_day",
                                       "time_to_empty_now",
                                       "time_to_full_now",
                                       "health",
                                       "model_name",
                                       "voltage_max",
                                       "current_max"};
    for (const char* k : keys) {
        const QByteArray v = readFile(dir + "/" + k, 4096);
        if (!v.isEmpty()) a.insert(k, v.trimmed());
    }
    return a;
}

QList<Supply> readSupplies(bool* ok) {
    // Read on every tick: one plain directory read, without a stat of every entry.
    QList<Supply> out;
    const QString base = sysPath("class/power_supply");
    DIR* dir = opendir(QFile::encodeName(base).constData());
    *ok = dir != nullptr;
    if (!dir) return out;
    QStringList names;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        names.append(QFile::decodeName(e->d_name));
    }
    closedir(dir);
    names.sort();
    for (const QString& n : names)
        out.append({n, readAttributes(base + "/" + n)});
    return out;
}

// A battery that powers the machine, not a mouse's or a headset's (those say scope=Device). Some
// drivers keep the entry of an empty battery bay and say present=0: that is no battery, and its
// zeros must not stand in for the charge of the one that is there.
bool isInternalBattery(const Supply& s) {
    return s.get("type") == "Battery" && s.get("scope") != "Device" && s.get("present") != "0";
}

bool isAdapter(const Supply& s) {
    const QByteArray t = s.get("type");
    return (t == "Mains" || t.startsWith("USB")) && s.get("scope") != "Device";
}

std::optional<bool> adapterOnline(const QList<Supply>& all) {
    std::optional<bool> online;
    for (const Supply& s : all) {
        if (!isAdapter(s) || !s.has("online")) continue;
        online = online.value_or(false) || s.number("online").value_or(0) > 0;
    }
    return online;
}

bool onAC(const Supply& bat, const QList<Supply>& all) {
    if (auto online = adapterOnline(all)) return *online;
    // No adapter entry: a battery that charges, is full or holds its charge is on the adapter.
    const QByteArray st = bat.get("status");
    return st == "Charging" || st == "Full" || st == "Not charging";
}

// Micro-watt-hours become milli-ampere-hours at the battery's design voltage.
std::optional<qint64> milliampHours(const Supply& s, const char* charge, const char* energy) {
    if (auto c = s.number(charge)) return *c / 1000;
    auto e = s.number(energy);
    if (!e) return std::nullopt;
    qint64 uv = s.number("voltage_min_design").value_or(0);
    if (uv <= 0) uv = s.number("voltage_now").value_or(0);
    if (uv <= 0) return std::nullopt;
    return qint64(std::llround(double(*e) / double(uv) * 1000.0));
}

// Signed milliamperes: negative while the battery discharges (drivers differ on the sign).
std::optional<qint64> milliamps(const Supply& s) {
    std::optional<double> ua;
    if (auto c = s.number("current_now")) {
        ua = std::fabs(double(*c));
    } else if (auto p = s.number("power_now")) {
        const qint64 uv = s.number("voltage_now").value_or(0);
        if (uv > 0) ua = std::fabs(double(*p)) / double(uv) * 1e6;
    }
    if (!ua) return std::nullopt;
    const double ma = *ua / 1000.0;
    return qint64(std::llround(s.get("status") == "Discharging" ? -ma : ma));
}

// Minutes to empty: the kernel's own figure when the driver has one, else charge over draw.
std::optional<qint64> minutesToEmpty(const Supply& s) {
    if (s.get("status") != "Discharging") return std::nullopt;
    if (auto t = s.number("time_to_empty_now"); t && *t > 0) return *t / 60;
    auto now = s.number("energy_now");
    auto rate = s.number("power_now");
    if (!now || !rate) {
        now = s.number("charge_now");
        rate = s.number("current_now");
    }
    if (!now || !rate || *rate == 0) return std::nullopt;
    return qint64(double(*now) / std::fabs(double(*rate)) * 60.0);
}

QList<QVariantMap> sourceDescriptions(const QList<Supply>& all) {
    QList<QVariantMap> out;
    for (const Supply& s : all) {
        if (s.get("type") == "UPS") {
            out.append({{"Type", QStringLiteral("UPS")}, {"Name", s.name}});
            continue;
        }
        if (!isInternalBattery(s)) continue;
        QVariantMap d;
        d["Type"] = QStringLiteral("InternalBattery");
        d["Name"] = s.name;
        if (auto c = s.number("capacity")) {
            d["Current Capacity"] = *c;
            d["Max Capacity"] = qint64(100);
        }
        const QByteArray st = s.get("status");
        d["Is Charging"] = st == "Charging";
        d["Is Charged"] = st == "Full";
        d["Power Source State"] = onAC(s, all) ? QStringLiteral("AC Power") : QStringLiteral("Battery Power");
        if (auto m = minutesToEmpty(s)) d["Time to Empty"] = *m;
        if (auto t = s.number("time_to_full_now"); t && *t > 0 && st == "Charging")
            d["Time to Full Charge"] = *t / 60;
        const QByteArray health = s.get("health");
        if (!health.isEmpty() && health != "Good" && health != "Unknown")
            d["BatteryHealthCondition"] = QString::fromUtf8(health);
        out.append(d);
    }
    return out;
}

std::optional<QVariantMap> smartBattery(const QList<Supply>& all) {
    const Supply* bat = nullptr;
    for (const Supply& s : all)
        if (isInternalBattery(s)) {
            bat = &s;
            break;
        }
    if (!bat) return std::nullopt;
    const Supply& s = *bat;
    QVariantMap p;
    if (auto c = s.number("cycle_count")) p["CycleCount"] = *c;
    if (auto v = milliampHours(s, "charge_full_design", "energy_full_design")) p["DesignCapacity"] = *v;
    if (auto v = milliampHours(s, "charge_full", "energy_full")) p["AppleRawMaxCapacity"] = *v;
    if (auto v = milliampHours(s, "charge_now", "energy_now")) p["AppleRawCurrentCapacity"] = *v;
    if (auto v = s.number("voltage_now")) p["Voltage"] = *v / 1000;
    if (auto a = milliamps(s)) p["InstantAmperage"] = *a;
    p["IsCharging"] = s.get("status") == "Charging";
    if (auto t = s.number("temp")) p["Temperature"] = *t * 10; // tenths of a degree → hundredths
    if (s.has("serial_number") && !s.get("serial_number").isEmpty())
        p["Serial"] = QString::fromUtf8(s.get("serial_number"));
    const auto y = s.number("manufacture_year"), m = s.number("manufacture_month"),
               d = s.number("manufacture_day");
    if (y && m && d && *y >= 1980 && *y <= 2107 && *m >= 1 && *m <= 12 && *d >= 1 && *d <= 31)
        p["ManufactureDate"] = qint64(((*y - 1980) << 9) | (*m << 5) | *d); // the smart-battery packing
    for (const Supply& a : all) {
        if (!isAdapter(a) || a.number("online").value_or(0) <= 0) continue;
        QVariantMap details;
        details["Name"] = a.has("model_name") ? QString::fromUtf8(a.get("model_name")) : a.name;
        const auto uv = a.number("voltage_max"), ua = a.number("current_max");
        if (uv && ua && *uv > 0 && *ua > 0)
            details["Watts"] = qint64(std::llround(double(*uv) * double(*ua) / 1e12));
        p["AdapterDetails"] = details;
        break;
    }
    return p;
}

} // namespace

PowerSupplies readPowerSupplies() {
    PowerSupplies out;
    bool ok = false;
    const QList<Supply> all = readSupplies(&ok);
    if (!ok) return out;
    out.sources = sourceDescriptions(all);
    out.smartBattery = smartBattery(all);
    return out;
}

} // namespace Platform
