#include "Platform/Kernel/LinuxPower.h"

#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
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

// A battery's charge limit is an attribute its driver adds beside the supply's own properties,
// so the uevent file does not carry it.
Attributes withChargeLimit(const QString& dir, Attributes a) {
    if (a.value("type") != "Battery") return a;
    for (const char* k : {"charge_control_end_threshold", "charge_control_start_threshold"})
        if (!a.contains(k))
            if (const QByteArray v = readFile(dir + "/" + k, 64).trimmed(); !v.isEmpty()) a.insert(k, v);
    return a;
}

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
    if (!a.isEmpty()) return withChargeLimit(dir, a);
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
                                       "usb_type",
                                       "voltage_max",
                                       "current_max"};
    for (const char* k : keys) {
        const QByteArray v = readFile(dir + "/" + k, 4096);
        if (!v.isEmpty()) a.insert(k, v.trimmed());
    }
    return withChargeLimit(dir, a);
}

QList<Supply> readSupplies(bool* ok) {
    QList<Supply> out;
    const QString base = sysPath("class/power_supply");
    for (const QString& n : classFolderNames(base, ok))
        if (!n.startsWith(u'.')) out.append({n, readAttributes(base + "/" + n)});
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

// The voltage (µV) between a battery's charge and its energy: the design voltage, else the present
// one; 0 when neither is known.
qint64 designVoltage(const Supply& s) {
    const qint64 uv = s.number("voltage_min_design").value_or(0);
    return uv > 0 ? uv : qMax<qint64>(s.number("voltage_now").value_or(0), 0);
}

// Micro-watt-hours become milli-ampere-hours at the battery's design voltage.
std::optional<qint64> milliampHours(const Supply& s, const char* charge, const char* energy) {
    if (auto c = s.number(charge)) return *c / 1000;
    auto e = s.number(energy);
    const qint64 uv = designVoltage(s);
    if (!e || uv <= 0) return std::nullopt;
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

// Minutes to full while charging: the kernel's own figure when the driver has one, else what is
// missing over the rate it comes in at, in energy where the battery counts energy. (Charge at the
// design voltage over a current at the present one would be off by their ratio.)
std::optional<qint64> minutesToFull(const Supply& s) {
    if (s.get("status") != "Charging") return std::nullopt;
    if (auto t = s.number("time_to_full_now"); t && *t > 0) return *t / 60;
    auto full = s.number("energy_full"), now = s.number("energy_now"), rate = s.number("power_now");
    if (!full || !now || !rate) {
        full = s.number("charge_full");
        now = s.number("charge_now");
        rate = s.number("current_now");
    }
    if (!full || !now || !rate || *rate == 0 || *now >= *full) return std::nullopt;
    return qint64(std::llround(double(*full - *now) / std::fabs(double(*rate)) * 60.0));
}

// Several internal batteries (a built-in one and a swappable one, BAT0 and BAT1) are one pack to
// the user: one charge, one draw, one time left, one health. The pack is a supply of its own whose
// amounts (design, full, now) and draw are the batteries' sums, in charge when every battery counts
// charge and in energy otherwise, so the figures above read it like any battery: its health is the
// summed full capacity over the summed design one. Its voltage is the terminal voltage of the
// battery doing the work, so that voltage × current is the pack's power. What describes one cell
// (cycles, serial, temperature, age) is the first battery's; one battery is its own pack.
namespace pack {

std::optional<double> real(std::optional<qint64> v) {
    return v ? std::optional<double>(double(*v)) : std::nullopt;
}

// A battery's amount (full_design, full, now) in the pack's unit: µAh, or µWh.
std::optional<double> amount(const Supply& s, const QByteArray& which, bool inCharge) {
    const auto charge = real(s.number(("charge_" + which).constData()));
    if (inCharge) return charge;
    if (auto energy = real(s.number(("energy_" + which).constData()))) return energy;
    const qint64 uv = designVoltage(s);
    if (!charge || uv <= 0) return std::nullopt;
    return *charge * double(uv) / 1e6;
}

// A battery's draw or charge rate in the pack's unit: µA, or µW.
std::optional<double> rate(const Supply& s, bool inCharge) {
    if (auto same = real(s.number(inCharge ? "current_now" : "power_now"))) return std::fabs(*same);
    const auto other = real(s.number(inCharge ? "power_now" : "current_now"));
    const double uv = double(s.number("voltage_now").value_or(0));
    if (!other || uv <= 0) return std::nullopt;
    return inCharge ? std::fabs(*other) / uv * 1e6 : std::fabs(*other) * uv / 1e6;
}

// A sum that counts only when every battery gives its part: half a pack is no pack's figure.
template <typename F> std::optional<double> sum(const QList<const Supply*>& bats, F part) {
    double total = 0;
    for (const Supply* b : bats) {
        const std::optional<double> v = part(*b);
        if (!v) return std::nullopt;
        total += *v;
    }
    return total;
}

// One battery that charges makes the pack charge, one that discharges makes it discharge (the
// machine drains them one after the other); full only when all are.
QByteArray status(const QList<const Supply*>& bats) {
    auto any = [&](const char* st) {
        return std::any_of(bats.begin(), bats.end(),
                           [st](const Supply* b) { return b->get("status") == st; });
    };
    if (any("Charging")) return "Charging";
    if (any("Discharging")) return "Discharging";
    for (const Supply* b : bats)
        if (b->get("status") != "Full") return b->get("status");
    return "Full";
}

void set(Supply& p, const QByteArray& key, std::optional<double> v) {
    if (v) p.a.insert(key, QByteArray::number(qint64(std::llround(*v))));
}

std::optional<Supply> of(const QList<Supply>& all) {
    QList<const Supply*> bats;
    for (const Supply& s : all)
        if (isInternalBattery(s)) bats.append(&s);
    if (bats.isEmpty()) return std::nullopt;
    if (bats.size() == 1) return *bats.first();
    Supply p = *bats.first();
    for (const char* perBattery :
         {"capacity", "charge_full_design", "charge_full", "charge_now", "energy_full_design", "energy_full",
          "energy_now", "current_now", "power_now", "voltage_now", "time_to_empty_now", "time_to_full_now"})
        p.a.remove(perBattery);
    p.a.insert("status", status(bats));
    const bool inCharge = std::all_of(bats.begin(), bats.end(), [](const Supply* b) {
        return b->has("charge_full") && b->has("charge_now");
    });
    const QByteArray unit = inCharge ? "charge_" : "energy_";
    for (const QByteArray which : {"full_design", "full", "now"})
        set(p, unit + which, sum(bats, [&](const Supply& b) { return amount(b, which, inCharge); }));
    set(p, inCharge ? "current_now" : "power_now",
        sum(bats, [&](const Supply& b) { return rate(b, inCharge); }));
    // The terminal voltage is that of the battery doing the work.
    const Supply* working = bats.first();
    for (const Supply* b : bats)
        if (rate(*b, inCharge).value_or(0) > rate(*working, inCharge).value_or(0)) working = b;
    set(p, "voltage_now", real(working->number("voltage_now")));
    if (!inCharge) {
        // The pack's design voltage is its design energy over its design charge, so that its
        // design capacity in mAh is the batteries' added up.
        const auto charge = sum(bats, [](const Supply& b) -> std::optional<double> {
            if (auto c = real(b.number("charge_full_design"))) return c;
            const auto e = real(b.number("energy_full_design"));
            const qint64 uv = designVoltage(b);
            if (!e || uv <= 0) return std::nullopt;
            return *e / double(uv) * 1e6;
        });
        const auto energy = real(p.number("energy_full_design"));
        if (charge && energy && *charge > 0) set(p, "voltage_min_design", *energy / *charge * 1e6);
    }
    // The charge of the whole pack; without the amounts, the batteries' own percentages averaged.
    const auto now = amount(p, "now", inCharge), full = amount(p, "full", inCharge);
    if (now && full && *full > 0)
        set(p, "capacity", 100.0 * *now / *full);
    else if (const auto each = sum(bats, [](const Supply& b) { return real(b.number("capacity")); }))
        set(p, "capacity", *each / double(bats.size()));
    return p;
}

} // namespace pack

QVariantMap batteryDescription(const Supply& s, const QList<Supply>& all) {
    namespace K = PowerSupplyKeys::Source;
    QVariantMap d;
    d[K::kType] = QString::fromLatin1(K::kInternalBattery);
    d[K::kName] = s.name;
    if (auto c = s.number("capacity")) {
        d[K::kCurrentCapacity] = *c;
        d[K::kMaxCapacity] = qint64(100);
    }
    const QByteArray st = s.get("status");
    d[K::kIsCharging] = st == "Charging";
    d[K::kIsCharged] = st == "Full";
    d[K::kPowerSourceState] = QString::fromLatin1(onAC(s, all) ? K::kACPower : K::kBatteryPower);
    if (auto m = minutesToEmpty(s)) d[K::kTimeToEmpty] = *m;
    if (auto m = minutesToFull(s)) d[K::kTimeToFullCharge] = *m;
    const QByteArray health = s.get("health");
    if (!health.isEmpty() && health != "Good" && health != "Unknown")
        d[K::kBatteryHealthCondition] = QString::fromUtf8(health);
    return d;
}

// The UPS entries as they come, and the internal batteries as one pack where the first of them is.
QList<QVariantMap> sourceDescriptions(const QList<Supply>& all, const std::optional<Supply>& bats) {
    QList<QVariantMap> out;
    bool packListed = false;
    for (const Supply& s : all) {
        if (s.get("type") == "UPS") {
            namespace K = PowerSupplyKeys::Source;
            out.append({{K::kType, QString::fromLatin1(K::kUPS)}, {K::kName, s.name}});
        } else if (bats && !packListed && isInternalBattery(s)) {
            out.append(batteryDescription(*bats, all));
            packListed = true;
        }
    }
    return out;
}

// What the user calls the adapter: its model when the driver names one, else its kind. The
// folder's name ("ucsi-source-psy-USBC000:001", "AC") is the kernel's, not a name to show.
QString adapterName(const Supply& a) {
    const QByteArray model = a.get("model_name").trimmed();
    if (!model.isEmpty()) return QString::fromUtf8(model);
    const QByteArray type = a.get("type");
    // usb_type lists the kinds the port can be, the present one in brackets ("C [PD] PD_PPS").
    const QByteArray usb = a.get("usb_type");
    if (type == "USB_C" || type == "USB_PD" || type == "USB_PD_DRP" || usb.startsWith("C ") || usb == "C" ||
        usb.contains("[C]") || usb.contains("PD"))
        return QStringLiteral("USB-C charger");
    if (type.startsWith("USB")) return QStringLiteral("USB charger");
    return QStringLiteral("Power adapter");
}

// The adapter that feeds the machine: of those online, the one that says what it delivers (the
// largest), else the first by name. A plain mains entry says nothing of its power, while the
// USB-C port beside it reports its 20 V × 3.25 A contract.
std::optional<QVariantMap> adapterDetails(const QList<Supply>& all) {
    std::optional<QVariantMap> best;
    qint64 bestWatts = -1;
    for (const Supply& a : all) {
        if (!isAdapter(a) || a.number("online").value_or(0) <= 0) continue;
        namespace K = PowerSupplyKeys::Adapter;
        QVariantMap details;
        details[K::kName] = adapterName(a);
        qint64 watts = -1;
        const auto uv = a.number("voltage_max"), ua = a.number("current_max");
        if (uv && ua && *uv > 0 && *ua > 0) {
            watts = qint64(std::llround(double(*uv) * double(*ua) / 1e12));
            details[K::kWatts] = watts;
        }
        if (!best || watts > bestWatts) {
            best = details;
            bestWatts = watts;
        }
    }
    return best;
}

std::optional<QVariantMap> smartBattery(const std::optional<Supply>& bats, const QList<Supply>& all) {
    if (!bats) return std::nullopt;
    namespace K = PowerSupplyKeys::Battery;
    const Supply& s = *bats;
    QVariantMap p;
    if (auto c = s.number("cycle_count")) p[K::kCycleCount] = *c;
    if (auto v = milliampHours(s, "charge_full_design", "energy_full_design")) p[K::kDesignCapacity] = *v;
    if (auto v = milliampHours(s, "charge_full", "energy_full")) p[K::kRawMaxCapacity] = *v;
    if (auto v = milliampHours(s, "charge_now", "energy_now")) p[K::kRawCurrentCapacity] = *v;
    if (auto v = s.number("voltage_now")) p[K::kVoltage] = *v / 1000;
    if (auto a = milliamps(s)) p[K::kInstantAmperage] = *a;
    p[K::kIsCharging] = s.get("status") == "Charging";
    if (auto t = s.number("temp")) p[K::kTemperature] = *t * 10; // tenths of a degree → hundredths
    if (s.has("serial_number") && !s.get("serial_number").isEmpty())
        p[K::kSerial] = QString::fromUtf8(s.get("serial_number"));
    const auto y = s.number("manufacture_year"), m = s.number("manufacture_month"),
               d = s.number("manufacture_day");
    if (y && m && d && *y >= 1980 && *y <= 2107 && *m >= 1 && *m <= 12 && *d >= 1 && *d <= 31)
        p[K::kManufactureDate] = qint64(((*y - 1980) << 9) | (*m << 5) | *d); // the smart-battery packing
    if (auto adapter = adapterDetails(all)) p[K::kAdapterDetails] = *adapter;
    // Percentages; a limit of 100 stops nothing.
    if (auto end = s.number("charge_control_end_threshold"); end && *end > 0 && *end < 100) {
        p[K::kChargeLimitEnd] = *end;
        if (auto start = s.number("charge_control_start_threshold"); start && *start > 0 && *start < *end)
            p[K::kChargeLimitStart] = *start;
    }
    return p;
}

} // namespace

PowerSupplies readPowerSupplies() {
    PowerSupplies out;
    bool ok = false;
    const QList<Supply> all = readSupplies(&ok);
    if (!ok) return out;
    const std::optional<Supply> bats = pack::of(all);
    out.sources = sourceDescriptions(all, bats);
    out.smartBattery = smartBattery(bats, all);
    return out;
}

} // namespace Platform
