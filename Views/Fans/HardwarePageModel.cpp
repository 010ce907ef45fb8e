/*
 * Feeds the hardware pages: it turns readings of the shared SystemMonitor and settings of the
 * shared FanControl into text, colours and maps for QML. The rules and wording mostly come from
 * HardwarePages, which answers with tones that toneColor() maps to theme colours. Changes in the
 * monitor or the fan engine arrive as the one signal changed(), after which the lists can be read
 * again, since each is built anew per call. Edits go the other way: a fan setter reads the stored
 * setting, alters it through a rule and hands it back to FanControl.
 */
#include "HardwarePageModel.h"

#include "Core/Base/Fmt.h"
#include "Core/Fans/FanControl.h"
#include "Core/Fans/HardwarePages.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Views/Style/ModuleFiles.h"
#include "Views/Style/Theme.h"

#include <QJSEngine>
#include <QPointer>

namespace HP = HardwarePages;

namespace {
// Grey leaves the switch and shares the final return with any value outside the enum. Without a
// default label, a compiler with switch warnings on can point out a newly added tone.
QColor toneColor(HP::Tone t) {
    const Theme& theme = Theme::shared();
    switch (t) {
    case HP::Tone::good:
        return theme.good();
    case HP::Tone::warn:
        return theme.warn();
    case HP::Tone::bad:
        return theme.bad();
    case HP::Tone::grey:
        break;
    }
    return theme.grey();
}

QVariantMap cell(const QString& symbol, const QString& label, const QString& value, const QColor& color) {
    return {{"symbol", symbol}, {"label", label}, {"value", value}, {"color", color}};
}

QVariantMap row(const QString& key, const QString& value, const QColor& color) {
    return {{"key", key}, {"value", value}, {"color", color}};
}

// The one path by which the setters below write a fan setting. The edit starts from the setting
// stored at that moment, not from what the page last drew, so fields the rule leaves alone keep
// their latest values.
void change(int fan, const std::function<FanSetting(const FanSetting&)>& edit) {
    FanControl& fans = FanControl::shared();
    fans.update(fan, edit(fans.setting(fan)));
}

// The bridge goes with its engine, which may be gone by the time a long installation ends.
FanControl::Completion callback(const HardwarePageModel* bridge, const QJSValue& done) {
    // A QPointer turns null when its object is destroyed, so a result that arrives after the
    // bridge is gone is dropped before the script function is touched. The result is also dropped
    // when the page passed something that can't be called.
    QPointer<const HardwarePageModel> alive(bridge);
    return [done, alive](bool ok, const QString& message) mutable {
        if (alive && done.isCallable()) done.call({QJSValue(ok), QJSValue(message)});
    };
}
} // namespace

// Four sources feed one signal, so a page needs a single handler for new readings, new drive data,
// new fan settings and a change in the helper's reach. Qt drops these connections when the bridge
// is destroyed.
HardwarePageModel::HardwarePageModel(QObject* parent) : QObject(parent) {
    SystemMonitor& m = SystemMonitor::shared();
    FanControl& fans = FanControl::shared();
    connect(&m, &SystemMonitor::published, this, &HardwarePageModel::changed);
    connect(&m, &SystemMonitor::ssdsChanged, this, &HardwarePageModel::changed);
    connect(&fans, &FanControl::settingsChanged, this, &HardwarePageModel::changed);
    connect(&fans, &FanControl::helperReachableChanged, this, &HardwarePageModel::changed);
}

QColor HardwarePageModel::tempColor(double c) const {
    return toneColor(HP::tempTone(c));
}
QString HardwarePageModel::tempStatus(double c) const {
    return HP::tempStatus(c);
}
QString HardwarePageModel::gaugeCaption(double c) const {
    return HP::gaugeCaption(c);
}
QString HardwarePageModel::gaugeLabel(double c) const {
    // The unit preference is asked for on each call, so a label made after it changes uses the new
    // unit.
    return HP::gaugeLabel(c, Fmt::fahrenheit());
}
// The whole list goes along with the fan so that the rule can name it in relation to the others.
// QVariant gives a default Fan for an element that doesn't hold one, so a wrong element is passed
// on rather than skipped.
QString HardwarePageModel::fanName(const QVariant& fan, const QVariantList& fans) const {
    QList<Fan> all;
    for (const QVariant& f : fans)
        all << f.value<Fan>();
    return HP::fanName(fan.value<Fan>(), all);
}
bool HardwarePageModel::rangeKnown(double min, double max) const {
    return HP::rangeKnown(min, max);
}
double HardwarePageModel::spinPeriod(double rpm) const {
    return HP::spinPeriod(rpm);
}
double HardwarePageModel::fanFraction(double rpm, double min, double max) const {
    return HP::fanFraction(rpm, min, max);
}
QColor HardwarePageModel::fanColor(double f) const {
    return toneColor(HP::fanTone(f));
}
QString HardwarePageModel::fanRangeLine(double rpm, double min, double max) const {
    return HP::fanRangeLine(rpm, min, max);
}
QString HardwarePageModel::whole(double value) const {
    return HP::whole(value);
}
QString HardwarePageModel::powerValue(double value, const QString& unit) const {
    return HP::powerValue(value, unit);
}
QString HardwarePageModel::sensorsSubtitle(int sensors, int fans) const {
    return HP::sensorsSubtitle(sensors, fans);
}

QVariant HardwarePageModel::batteryTemperature() const {
    const BatteryInfo& b = SystemMonitor::shared().battery();
    // A temperature of 0 or below counts as no reading. The page then gets undefined instead of a
    // number, as it does without a battery.
    return b.present && b.temperature > 0 ? QVariant(b.temperature) : QVariant();
}

QVariantList HardwarePageModel::sensorGroups() const {
    const SensorSnapshot& snap = SystemMonitor::shared().sensors();
    QVariantList out;
    // The groups set the order of the sections, and the rows in each keep the snapshot's order. A
    // group without sensors is left out, so no bare title is drawn.
    for (Sensor::Group g : Sensor::allGroups()) {
        QVariantList rows;
        for (const Sensor& s : snap.sensors)
            if (s.group == g)
                rows.append(QVariantMap{{"label", s.label},
                                        {"value", Fmt::temp(s.value, 0)},
                                        {"color", toneColor(HP::tempTone(s.value))},
                                        {"tip", QStringLiteral("SMC key ") + s.key}});
        if (!rows.isEmpty()) out.append(QVariantMap{{"title", Sensor::rawValue(g)}, {"rows", rows}});
    }
    return out;
}

QVariantList HardwarePageModel::gpuTemperatures() const {
    const SystemMonitor& m = SystemMonitor::shared();
    QVariantList out;
    for (const GPUInfo& g : m.gpus()) {
        const auto t = HP::gpuTemperature(g, m.gpus(), m.sensors());
        // A GPU without a temperature still adds an entry, an invalid QVariant, so that positions
        // match the monitor's GPU list. If the second of three has none, the third one's reading
        // is still at index 2.
        out.append(t ? QVariant(QVariantMap{{"label", t->label}, {"value", t->value}}) : QVariant());
    }
    return out;
}
QString HardwarePageModel::gpuSentence(const QVariant& gpu) const {
    const GPUInfo g = gpu.value<GPUInfo>();
    return HP::gpuSentence(g.utilization, g.loadKnown);
}
QString HardwarePageModel::gpuLoadLabel(const QVariant& gpu) const {
    return HP::gpuLoadLabel(gpu.value<GPUInfo>());
}
QString HardwarePageModel::noHealthText() const {
    // The static is filled on the first call and kept for the life of the process, so the root
    // disk's bus is asked for once.
    static const QString text = HP::noHealthText(Platform::rootDiskBus());
    return text;
}

QString HardwarePageModel::gpuSubtitle() const {
    return HP::gpuSubtitle(SystemMonitor::shared().gpus());
}

QUrl HardwarePageModel::moduleFile(const QString& file) const {
    // A file the module doesn't have gives an empty URL, which the page can test before loading
    // it.
    return ModuleFiles::exists(file) ? ModuleFiles::url(file) : QUrl();
}

void HardwarePageModel::refreshSsds() const {
    // The drives are read to the end before the monitor gets the new list, and this happens on the
    // caller's thread, which waits for it. The method is const because it changes the shared
    // monitor, not this object.
    SystemMonitor::shared().setSsds(SSDReader::readAll());
}
namespace {
// The tiles of one drive, in the order drawn. The pointer is used without a null test, so the
// caller must pass a real record. Colours are of two kinds: a tone where the value says something
// about the drive's health, and a fixed theme colour for plain counts.
QVariantList stats(const SSDInfo* d) {
    const Theme& theme = Theme::shared();
    // A drive that leaves its temperature empty gets a dash, not −273 °C.
    const QString temp =
        d->temperatureKnown() ? QString::number(d->temperature) + " °C" : QStringLiteral("—");
    return {
        cell("thermometer", "Temperature", temp,
             d->temperatureKnown() ? toneColor(HP::ssdTemperatureTone(d->temperature)) : theme.grey()),
        cell("square.and.pencil", "Data written", Fmt::bytes(d->bytesWritten, 1), theme.disk()),
        cell("book", "Data read", Fmt::bytes(d->bytesRead, 1), theme.cpu()),
        cell("clock", "Power-on time", Fmt::hours(d->powerOnHours), theme.memory()),
        cell("power", "Power cycles", Fmt::number(d->powerCycles), theme.grey()),
        cell("bolt.slash", "Unsafe shutdowns", Fmt::number(d->unsafeShutdowns),
             toneColor(HP::unsafeShutdownTone(d->unsafeShutdowns))),
        cell("square.stack.3d.up", "Spare blocks", QString::number(d->availableSpare) + "%",
             toneColor(HP::spareTone(d->availableSpare, d->spareThreshold))),
        cell("exclamationmark.triangle", "Media errors", Fmt::number(d->mediaErrors),
             toneColor(HP::mediaErrorTone(d->mediaErrors))),
    };
}

// The longer table under the tiles, with the same need for a non-null pointer. Its rows use the
// label colour except the last, where warning flags of 0 are good and any other value is bad.
QVariantList details(const SSDInfo* d) {
    const QColor primary = Theme::shared().label();
    return {
        row("Model", d->model, primary),
        row("Serial", d->serial, primary),
        row("Firmware", d->firmware, primary),
        row("Wear (percentage used)", QString::number(d->percentageUsed) + "%", primary),
        row("Read commands", Fmt::number(d->readCommands), primary),
        row("Write commands", Fmt::number(d->writeCommands), primary),
        row("Error log entries", Fmt::number(d->errorLogEntries), primary),
        row("Critical warning flags", HP::criticalFlags(d->criticalWarning),
            toneColor(d->criticalWarning == 0 ? HP::Tone::good : HP::Tone::bad)),
    };
}
} // namespace

// One map per drive, in the monitor's order. stats() and details() copy what they need into
// strings and colours, so nothing in the result points back at the drive record. Where no estimate
// can be made, the text is empty.
QVariantList HardwarePageModel::drives() const {
    QVariantList out;
    for (const SSDInfo& d : SystemMonitor::shared().ssds())
        out.append(
            QVariantMap{{"tint", toneColor(HP::ssdTint(d))},
                        {"life", HP::lifeLeft(d.percentageUsed)},
                        {"estimate", HP::ssdEstimate(d.percentageUsed, d.powerOnHours).value_or(QString())},
                        {"stats", stats(&d)},
                        {"details", details(&d)}});
    return out;
}

QVariantList HardwarePageModel::fanSettings() const {
    const FanControl& fans = FanControl::shared();
    // The result is indexed by fan id, so it must reach the highest id seen as well as cover the
    // stored settings. With two stored settings and a fan of id 3, count becomes 4 and indexes 0
    // to 3 are filled, the extra ones with whatever FanControl gives for them.
    int count = int(fans.settings().size());
    for (const Fan& f : SystemMonitor::shared().sensors().fans)
        count = std::max(count, f.id + 1);
    QVariantList out;
    for (int i = 0; i < count; ++i) {
        const FanSetting s = fans.setting(i);
        out.append(QVariantMap{{"mode", s.mode}, {"rpm", s.rpm}, {"low", s.low}, {"high", s.high}});
    }
    return out;
}
void HardwarePageModel::setMode(int fan, const QString& mode, double fanMin, double fanMax) const {
    // The fan's range goes along because the rule may need speeds to go with the new mode; the
    // page supplies it, and it isn't checked here.
    change(fan, [&](const FanSetting& s) { return HP::withMode(s, mode, fanMin, fanMax); });
}
void HardwarePageModel::setSpeed(int fan, double value) const {
    change(fan, [&](const FanSetting& s) { return HP::withSliderValue(s, value); });
}
void HardwarePageModel::setLow(int fan, double value) const {
    // Low and high are edited one at a time, each on top of the stored setting, so any relation
    // between the two is up to the HardwarePages rules.
    change(fan, [&](const FanSetting& s) { return HP::withLow(s, value); });
}
void HardwarePageModel::setHigh(int fan, double value) const {
    change(fan, [&](const FanSetting& s) { return HP::withHigh(s, value); });
}
double HardwarePageModel::sliderTop(double fanMin, double fanMax) const {
    return HP::sliderTop(fanMin, fanMax);
}
double HardwarePageModel::sliderValue(double rpm, double fanMin, double fanMax) const {
    return HP::sliderValue(rpm, fanMin, fanMax);
}
QVariantList HardwarePageModel::fansOfAnotherApp() const {
    QVariantList out;
    // Goes through the fans in the sensor snapshot, not the stored settings, so a fan with a
    // setting but no reading isn't listed. The result holds ids, not positions.
    for (const Fan& f : SystemMonitor::shared().sensors().fans)
        if (FanControl::shared().controlledByAnotherApp(f.id)) out.append(f.id);
    return out;
}
void HardwarePageModel::install(const QJSValue& done) const {
    // The outcome reaches the page through `done`, called with a success flag and a message;
    // uninstall() reports in the same way.
    FanControl::shared().install(callback(this, done));
}
void HardwarePageModel::uninstall(const QJSValue& done) const {
    FanControl::shared().uninstall(callback(this, done));
}
