/*
 * Turns the profiler's JSON into finished display strings. read looks for a marketing name in the
 * cached names first, then parses the JSON, fills the hardware texts from the first hardware
 * object and walks the GPU objects, sending each display through display and rateFor. A field that
 * is missing or of the wrong type leads to the next source, a fixed word or an empty text, not to
 * an error. No state is kept between calls.
 */
#include "Core/SystemTools/MacInfoReader.h"

#include "Core/Monitor/SystemInfo.h"
#include "Core/SystemTools/HardwareProfile.h"
#include "Core/SystemTools/HardwareProfileKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace {
// A missing key and a value that is no string both give none. An empty string counts as present,
// so it stops the fallbacks that callers chain with value_or.
std::optional<QString> text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString()) return v.toString();
    return std::nullopt;
}

// A list of objects, else none (any other element makes the list count as absent).
std::optional<QList<QJsonObject>> objects(const QJsonValue& v) {
    if (!v.isArray()) return std::nullopt;
    QList<QJsonObject> out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject()) return std::nullopt;
        out << e.toObject();
    }
    return out;
}

QString trimmedSpacesTabs(QString s) {
    while (!s.isEmpty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t'))
        s.chop(1);
    return s;
}

// Tries three sources in order: the screen with the same name, the only screen there is, and last
// the number written in the resolution text.
std::optional<double> rateFor(const QString& name, const QString& afterAt, const MacInfoReader::Options& o) {
    for (const MacInfoReader::Screen& s : o.screens)
        if (s.name == name) return s.refreshRate;
    // With a single screen a differing name leaves no doubt which one is meant; with several,
    // guessing could show another monitor's rate. The index test also rejects the -1 that stands
    // for no main screen.
    if (o.screens.size() == 1 && o.mainScreen >= 0 && o.mainScreen < o.screens.size())
        return o.screens[o.mainScreen].refreshRate;
    QString t = afterAt;
    // "59.94Hz" loses its unit and is read as 59.94.
    t.remove("Hz");
    bool ok = false;
    const double v = trimmedSpacesTabs(t).toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::pair<QString, QString> display(const QJsonObject& d, const MacInfoReader::Options& o) {
    const QString name = text(d, HardwareProfileKeys::kName).value_or("Display");
    const QString r =
        text(d, HardwareProfileKeys::Display::kResolution)
            .value_or(text(d, HardwareProfileKeys::Display::kPlainResolution).value_or(QString()));
    QString detail;
    // "1920 x 1080 @ 59.94Hz" splits at 11: the left part becomes "1920 × 1080", and the text from
    // 14 on goes to rateFor. With no better rate from the screens the result is "1920 × 1080 · 60
    // Hz".
    const qsizetype at = r.indexOf(" @ ");
    if (at >= 0) {
        detail = r.left(at);
        detail.replace(" x ", " × ");
        const std::optional<double> rate = rateFor(name, r.mid(at + 3), o);
        // A rate that is no finite whole-number-sized value names nothing.
        if (rate && std::isfinite(*rate) && std::abs(*rate) < 1e9)
            detail += " · " + QString::number(qint64(std::round(*rate))) + " Hz";
    } else {
        // Without a rate mark the text is kept as it stands, and the screens are not asked for a
        // rate.
        detail = r;
    }
    if (const std::optional<QString> p = text(d, HardwareProfileKeys::Display::kPixelResolution)) {
        QString pixels = *p;
        // "spdisplays_3840x2160Retina" adds " (Retina, 3840 × 2160 pixels)" to the detail. A value
        // without that ending adds nothing.
        pixels.remove("spdisplays_");
        if (pixels.endsWith("Retina")) {
            pixels.remove("Retina");
            pixels.replace("x", " × ");
            detail += " (Retina, " + pixels + " pixels)";
        }
    }
    return {name, detail};
}
} // namespace

MacSpecs MacInfoReader::read(const Options& o) {
    namespace Hw = HardwareProfileKeys::Hardware;
    namespace Gpu = HardwareProfileKeys::Gpu;
    MacSpecs specs;
    const QVariantMap names = o.cpuNames ? o.cpuNames() : QVariantMap();
    if (!names.isEmpty()) {
        // The map is ordered by key, so this is the value of the lowest key. One that is no string
        // leaves the name to the hardware section.
        const QVariant first = names.constBegin().value();
        if (first.typeId() == QMetaType::QString) specs.marketingName = first.toString();
    }
    const QString json = o.profile ? o.profile() : HardwareProfile::json();
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Unparsable or empty JSON returns what is known so far, which is at most the marketing name.
    if (!doc.isObject() || doc.object().isEmpty()) return specs;
    const QJsonObject top = doc.object();

    const std::optional<QList<QJsonObject>> hardware =
        objects(top.value(HardwareProfileKeys::kHardwareSection));
    if (hardware && !hardware->isEmpty()) {
        const QJsonObject h = hardware->first();
        if (specs.marketingName.isEmpty())
            specs.marketingName = text(h, Hw::kMachineName).value_or("Computer");
        specs.modelID = text(h, Hw::kMachineModel).value_or(text(h, Hw::kModelNumber).value_or(QString()));
        if (auto c = text(h, Hw::kChipType))
            specs.chip = *c;
        else if (auto c2 = text(h, Hw::kCpuType))
            specs.chip = *c2;
        else {
            // The brand is looked up only when the report names neither a chip nor a processor
            // type.
            const QString brand =
                o.brand ? o.brand() : SystemInfo::sysctlString(Platform::SysctlNames::kCpuBrand);
            specs.chip = brand.isEmpty() ? QStringLiteral("Unknown processor") : brand;
        }
        const QJsonValue n = h.value(Hw::kNumberProcessors);
        // A text such as "proc 8:4:4" becomes "8:4:4", and the number 8 becomes "8 cores". A
        // fractional number leaves the text empty.
        if (n.isString())
            specs.cores = n.toString().remove("proc ");
        else if (n.isDouble() && n.toDouble() == std::floor(n.toDouble()))
            specs.cores = QString::number(qint64(n.toDouble())) + " cores";
        // Has to come after the chip is chosen, because it appends to that text.
        if (auto speed = text(h, Hw::kProcessorSpeed)) specs.chip += " @ " + *speed;
        specs.memory = text(h, Hw::kPhysicalMemory).value_or(QString());
        specs.serial = text(h, Hw::kSerialNumber).value_or(QString());
        specs.bootROM = text(h, Hw::kBootRomVersion).value_or(QString());
    }

    // value_or returns a list by value, which the loop keeps alive until it ends. Looping over the
    // dereferenced temporary optional instead could leave a dangling reference.
    for (const QJsonObject& g :
         objects(top.value(HardwareProfileKeys::kDisplaysSection)).value_or(QList<QJsonObject>())) {
        QString line = text(g, Gpu::kModel).value_or(text(g, HardwareProfileKeys::kName).value_or("GPU"));
        std::optional<QString> memory = text(g, Gpu::kVram);
        // Shared memory is consulted only when the GPU reports none of its own.
        if (!memory) memory = text(g, Gpu::kVramShared);
        if (memory) line += " (" + *memory + ")";
        if (auto cores = text(g, Gpu::kCores)) line += " · " + *cores + " cores";
        specs.gpus << line;
        // Displays of all GPUs go into one flat list, in the order of the report.
        for (const QJsonObject& d : objects(g.value(Gpu::kDisplays)).value_or(QList<QJsonObject>()))
            specs.displays << display(d, o);
    }
    return specs;
}
