/*
 * Finds the temperature keys an SMC offers, then reads them with the fans and a fixed table of
 * power keys into a SensorSnapshot on each call. SensorReader::read() runs discover() first when
 * needed, and the key list and fan count found there steer the later reads. A value that cannot be
 * read or is implausible is left out of its list, so one bad key does not cost the rest. The
 * processor and GPU headlines are picked last, from the sensors already accepted. The snapshot's
 * list and value methods wrap the same data as QVariants for QML.
 */
#include "Core/Monitor/SensorReader.h"
#include "CSMC/CSMC.h"
#include "Core/Base/Variants.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Platform/SMC/SMCKeys.h"

#include <algorithm>
#include <cmath>

QString Sensor::rawValue(Group g) {
    switch (g) {
    case Group::cpu:
        return "CPU";
    case Group::gpu:
        return "GPU";
    case Group::memory:
        return "Memory";
    case Group::storage:
        return "Storage";
    case Group::battery:
        return "Battery";
    case Group::board:
        return "Logic board";
    case Group::ambient:
        return "Case & ambient";
    case Group::other:
        return "Other";
    }
    // Reached only by a value outside the enumerators; with no default case above, a compiler can
    // warn when a new group lacks a title.
    return "Other";
}
// Kept by hand in the order of the enum, so a new group has to be added here as well.
const QList<Sensor::Group>& Sensor::allGroups() {
    static const QList<Group> all{Group::cpu,     Group::gpu,   Group::memory,  Group::storage,
                                  Group::battery, Group::board, Group::ambient, Group::other};
    return all;
}
bool PowerReading::wholeSystem() const {
    return key == QLatin1String(Platform::SMCKeys::kSystemPower);
}
std::optional<double> SensorSnapshot::systemWatts() const {
    for (const PowerReading& p : power)
        if (p.wholeSystem()) return p.value;
    return std::nullopt;
}
// An empty optional becomes an invalid QVariant, which keeps "no reading" distinct from a reading
// of 0.
static QVariant optionalValue(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}
QVariantList SensorSnapshot::powerList() const {
    return Variants::gadgetList(power);
}
QVariantList SensorSnapshot::sensorList() const {
    return Variants::gadgetList(sensors);
}
// Only the machine's own fans are counted, so a graphics card's fan does not disturb left and
// right. With own fans 0 and 1 and a card fan 2, the names are "Left fan", "Right fan" and "GPU
// fan"; with three own fans, those get no name.
QString fanPlaceName(const Fan& fan, const QList<Fan>& fans) {
    if (fan.gpu) return QStringLiteral("GPU fan");
    QList<int> own;
    for (const Fan& f : fans)
        if (!f.gpu) own << f.id;
    if (own.size() != 2) return {};
    // Left is whichever own fan comes first in the list, so the result depends on the list's
    // order; read() appends fans by rising index.
    return fan.id == own.first() ? QStringLiteral("Left fan") : QStringLiteral("Right fan");
}

QVariantList SensorSnapshot::fanList() const {
    return Variants::gadgetList(fans);
}
QVariant SensorSnapshot::cpuTempValue() const {
    return optionalValue(cpuTemp);
}
QVariant SensorSnapshot::gpuTempValue() const {
    return optionalValue(gpuTemp);
}
QVariant SensorSnapshot::systemWattsValue() const {
    return optionalValue(systemWatts());
}
namespace {

struct PowerRow {
    const char* key;
    const char* label;
    const char* unit;
};
// Readings appear in the snapshot in this order. The first letter of the unit also matters: read()
// rejects negative values for "W" rows only.
const PowerRow powerTable[] = {
    {Platform::SMCKeys::kSystemPower, "Whole system", "W"},
    {"PCPT", "CPU (total)", "W"},
    {"PCPC", "CPU cores", "W"},
    {"PCPG", "Integrated graphics", "W"},
    {Platform::SMCKeys::kGraphicsPower, "Graphics card", "W"},
    {"PM0C", "Memory", "W"},
    {"PPBR", "Battery", "W"},
    {Platform::SMCKeys::kAdapterPower, "Power adapter input", "W"},
    {"PKBC", "Keyboard backlight", "W"},
    {"VD0R", "Adapter voltage", "V"},
    {"VP0R", "Power rail voltage", "V"},
    {"IBAC", "Battery current", "A"},
    {"ID0R", "Adapter current", "A"},
};
namespace T = Platform::SMCKeys::Temperature;
// Ordered by preference: pick() takes the first of these that has a reading.
const char* const cpuKeys[] = {"TC0F", "TC0E", "TCXC", T::kCpuDie, T::kCpuProximity};
const char* const gpuKeys[] = {T::kGpuDieAMD, T::kGpuDie, T::kGpuProximity};

// Both limits are excluded, so exactly 5 or 125 is rejected.
bool inBand(double v) {
    return v > 5 && v < 125; // false for NaN as well
}

// The preferred keys form the outer loop, so their order decides and not the order in which
// sensors were discovered. Without any of them the result is the plain average of the group: 40
// and 50 give 45. An empty group gives no value, which also avoids dividing by zero.
template <size_t N>
std::optional<double> pick(const char* const (&preferred)[N], Sensor::Group group,
                           const QList<Sensor>& sensors) {
    for (const char* key : preferred)
        for (const Sensor& s : sensors)
            if (s.key == QLatin1String(key)) return s.value;
    double sum = 0;
    int n = 0;
    for (const Sensor& s : sensors) {
        if (s.group != group) continue;
        sum += s.value;
        ++n;
    }
    if (n == 0) return std::nullopt;
    return sum / n;
}

} // namespace

SensorReader::SensorReader() : SensorReader(Options{}) {}

// The reader only borrows the connection and has no destructor that closes it.
SensorReader::SensorReader(Options options) : m_smc(options.smc ? options.smc : Platform::smcConnection()) {}

// Every read starts from zero, so a failed read never leaves a stale figure behind.
bool SensorReader::readKey(const QString& key, double* v) {
    *v = 0;
    // Held in a local so that the pointer passed to smc_read stays valid during the call.
    const QByteArray k = key.toLatin1();
    return smc_read(m_smc, k.constData(), v) == 1;
}

void SensorReader::discover() {
    // Set before the open is tried, so it means "looked" and not "found"; m_openFailed tells the
    // two apart and is what allows another look.
    m_discovered = true;
    m_readsSinceLook = 0;
    m_openFailed = smc_open(m_smc) != 1;
    if (m_openFailed) return;
    const int n = smc_key_count(m_smc);
    QStringList found;
    for (int i = 0; i < n; ++i) {
        // Four characters and a closing zero. The length below is capped at 4, so the conversion
        // stays inside the key even if the last byte were overwritten.
        char buf[5] = {0, 0, 0, 0, 0};
        if (smc_key_at(m_smc, i, buf) != 1) continue;
        const QString key = QString::fromUtf8(buf, int(qstrnlen(buf, 4)));
        if (!key.startsWith('T') || key.size() != 4) continue;
        double v;
        // Testing the value here keeps keys without a plausible reading off the list, so later
        // reads do not spend a call on them. A key left out stays out until discover() runs again.
        if (readKey(key, &v) && inBand(v)) found.append(key);
    }
    m_keys = found;
    double fans;
    // Fan keys carry one digit, so ten fans at most; the clamp also keeps a garbage count from
    // overflowing the conversion to an integer.
    if (readKey(Platform::SMCKeys::kFanCount, &fans))
        m_fanCount =
            std::isfinite(fans) && fans > 0 ? int(std::min(fans, double(Platform::SMCKeys::kMaxFans))) : 0;
}

SensorSnapshot SensorReader::read() {
    // Discovery runs once when the SMC answered. One that could not be opened at all is looked for
    // again every 30th read: a connection refused at launch must not leave the machine without
    // temperatures and fans for the life of the process, and a machine that has no controller
    // must not pay for a fresh look on every tick. Until it answers there is nothing to read.
    if (!m_discovered || (m_openFailed && ++m_readsSinceLook >= kLookAgainEvery)) discover();
    if (m_openFailed) return {};
    SensorSnapshot snap;
    for (const QString& key : m_keys) {
        double v;
        // The band is checked again because a sensor that was plausible at discovery can fail or
        // drift out later; it is then missing from this snapshot only and stays in m_keys.
        if (readKey(key, &v) && inBand(v)) snap.sensors.append(Sensor{key, label(key), group(key), v});
    }
    for (int i = 0; i < m_fanCount; ++i) {
        namespace F = Platform::SMCKeys::Fan;
        auto fanKey = [i](const char* field) { return Platform::SMCKeys::fanKey(i, field); };
        double rpm;
        // A fan without a speed reading is skipped but the others keep their index as id, so ids
        // can have gaps: if fan 0 fails, the list starts with id 1.
        if (!readKey(fanKey(F::kActual), &rpm)) continue;
        double mn, mx;
        // The results can be ignored because readKey() zeroes the output first, and 0 stands for
        // no limit.
        readKey(fanKey(F::kMin), &mn);
        readKey(fanKey(F::kMax), &mx);
        double gpu;
        const bool onGraphicsCard = readKey(fanKey(F::kOnGraphicsCard), &gpu) && gpu == 1;
        // A NaN stored here would also make two otherwise identical snapshots compare unequal.
        auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
        snap.fans.append(
            Fan{i, std::isfinite(rpm) && rpm > 0 ? rpm : 0.0, finite(mn), finite(mx), onGraphicsCard});
    }
    for (const PowerRow& row : powerTable) {
        double v;
        // The limit applies to the size of the value in every unit: 499 passes, 500 and -500 do
        // not.
        if (!readKey(row.key, &v) || !std::isfinite(v) || std::fabs(v) >= 500) continue;
        // A current may be negative and keeps its sign: -3 A stays, -3 W is dropped.
        if (row.unit[0] == 'W' && v < 0) continue;
        snap.power.append(PowerReading{row.key, row.label, v, row.unit});
    }
    // Has to follow the sensor loop, since pick() searches only what that loop accepted.
    snap.cpuTemp = pick(cpuKeys, Sensor::Group::cpu, snap.sensors);
    snap.gpuTemp = pick(gpuKeys, Sensor::Group::gpu, snap.sensors);
    return snap;
}

// Built on the first call and shared afterwards. Labels can repeat, as "Ambient" does, so a sensor
// is identified by its key.
const QMap<QString, QString>& SensorReader::labels() {
    // The keys the hwmon driver gives by name, the rest as other machines' controllers have them.
    static const QMap<QString, QString> table{
        {T::kCpuProximity, "CPU proximity"},
        {"TC0E", "CPU die (virtual)"},
        {"TC0F", "CPU die (filtered)"},
        {T::kCpuDie, "CPU die"},
        {"TCXC", "CPU PECI"},
        {"TCSA", "CPU system agent"},
        {"TCGC", "Integrated GPU (PECI)"},
        {"TCMX", "CPU max core"},
        {T::cpuCore(1), "CPU core 1"},
        {T::cpuCore(2), "CPU core 2"},
        {T::cpuCore(3), "CPU core 3"},
        {T::cpuCore(4), "CPU core 4"},
        {T::cpuCore(5), "CPU core 5"},
        {T::cpuCore(6), "CPU core 6"},
        {T::cpuCore(7), "CPU core 7"},
        {T::cpuCore(8), "CPU core 8"},
        {T::kGpuProximity, "GPU proximity"},
        {"TG1P", "GPU proximity 2"},
        {T::kGpuDie, "GPU die"},
        {T::kGpuDieAMD, "GPU die (AMD)"},
        {T::kGpuEdge, "GPU edge"},
        {"TGDF", "GPU die (filtered)"},
        {"TGVP", "GPU VRAM proximity"},
        {"Th1H", "Heatpipe 1"},
        {"Th2H", "Heatpipe 2"},
        {"TF0S", "Fan area"},
        {T::kGpuMemory, "GPU VRAM"},
        {T::kMemoryProximity, "Memory proximity"},
        {"Tm0P", "Memory bank"},
        {T::kSsd, "SSD"},
        {"TH0X", "SSD max"},
        {T::kSsdA, "SSD A"},
        {T::kSsdB, "SSD B"},
        {T::kSsd2A, "SSD 2A"},
        {T::kSsd2B, "SSD 2B"},
        {T::kBattery, "Battery"},
        {T::batteryCell(1), "Battery cell 1"},
        {T::batteryCell(2), "Battery cell 2"},
        {T::kAmbient, "Ambient"},
        {"TA0P", "Ambient"},
        {"Ts0P", "Palm rest"},
        {"Ts1P", "Palm rest 2"},
        {"Ts0S", "Bottom case"},
        {"Ts1S", "Bottom case 2"},
        {"Ts2S", "Bottom case 3"},
        {T::kWireless, "Wi-Fi module"},
        {T::kPlatformControllerHub, "Platform controller hub"},
        {"TaLC", "Left airflow"},
        {"TaRC", "Right airflow"},
        {"TTLD", "Thunderbolt left"},
        {"TTRD", "Thunderbolt right"},
    };
    return table;
}

// An exact entry wins over the prefix rules, which cover numbered families: "Tp01" becomes
// "Performance core 01". An unknown key keeps its full name after "Sensor", so it can still be
// told apart.
QString SensorReader::label(const QString& key) {
    const auto it = labels().find(key);
    if (it != labels().end()) return *it;
    if (key.startsWith("Tp")) return "Performance core " + key.right(2);
    if (key.startsWith("Te")) return "Efficiency core " + key.right(2);
    if (key.startsWith("Tg")) return "GPU cluster " + key.right(2);
    return "Sensor " + key;
}

// Case is significant: "TH" is storage but "Th" is board, and "TP" is board but "Tp" is processor.
Sensor::Group SensorReader::group(const QString& key) {
    const QString p = key.left(2);
    // "TCGC" shares the processor prefix but measures the integrated GPU, so it must not enter the
    // processor average.
    if (p == "TC" || p == "Tp" || p == "Te") return key == "TCGC" ? Sensor::Group::gpu : Sensor::Group::cpu;
    if (p == "TG" || p == "Tg") return Sensor::Group::gpu;
    if (p == "TM" || p == "Tm") return Sensor::Group::memory;
    if (p == "TH") return Sensor::Group::storage;
    if (p == "TB") return Sensor::Group::battery;
    if (p == "Ts" || p == "TA" || p == "Ta" || p == "TF") return Sensor::Group::ambient;
    if (p == "TP" || p == "Th" || p == "TT" || p == "TW") return Sensor::Group::board;
    return Sensor::Group::other;
}
