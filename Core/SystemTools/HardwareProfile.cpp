/*
 * Reads sysfs and procfs text and assembles it into a compact JSON report with one hardware object
 * and one object per accelerator. json settles the two roots, then hardware and gpus each fill
 * their own section without depending on the other. gpus passes each connected display's raw EDID
 * bytes through parseEdid for the name and refresh rate. Nothing is cached between calls, and most
 * facts that cannot be read are left out, so a reader has to treat those keys as optional.
 */
#include "Core/SystemTools/HardwareProfile.h"

#include "Core/Monitor/GPUReader.h"
#include "Core/SystemTools/HardwareProfileKeys.h"
#include "Platform/Kernel/Accelerators.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {
QString line(const QString& path) {
    return Platform::readLine(path).trimmed();
}

// Gives the value of the first line whose key equals the field exactly, so with many processors
// the first one's block answers.
QString cpuinfo(const QString& proc, const QByteArray& field) {
    for (const QByteArray& l : Platform::readFile(proc + "/cpuinfo", 4 << 20).split('\n')) {
        const qsizetype colon = l.indexOf(':');
        // A colon at 0 or none at all means no key, which also skips the blank lines between
        // processors.
        if (colon > 0 && l.left(colon).trimmed() == field)
            return QString::fromUtf8(l.mid(colon + 1).trimmed());
    }
    return {};
}

// The unit is 2^30 bytes, rounded to the nearest whole number: 16500000000 bytes is 15.37 units
// and gives "15 GB".
QString gigabytes(double bytes) {
    return QString::number(qint64(std::llround(bytes / double(1LL << 30)))) + " GB";
}

// Installed memory: the online memory blocks, which count what the firmware hands over
// (MemTotal is that less the kernel's own reserve).
QString installedMemory(const QString& sys, const QString& proc) {
    const QString dir = sys + "/devices/system/memory";
    bool ok = false;
    // The kernel prints the block size in hex without a prefix: "8000000" is 134217728 bytes, so
    // 128 online blocks make "16 GB". Read as decimal the total would be far too small.
    const qint64 block = line(dir + "/block_size_bytes").toLongLong(&ok, 16);
    if (ok && block > 0) {
        qint64 online = 0;
        for (const QString& name : QDir(dir).entryList({"memory*"}, QDir::Dirs))
            if (line(dir + '/' + name + "/online") == "1") ++online;
        if (online > 0) return gigabytes(double(online) * double(block));
    }
    // Reached when the block size is unreadable or no block reports itself online. MemTotal is in
    // units of 1024 bytes: "16384000 kB" comes to 15.625 and gives "16 GB".
    for (const QByteArray& l : Platform::readFile(proc + "/meminfo", 65536).split('\n'))
        if (l.startsWith("MemTotal:"))
            return gigabytes(l.mid(9).trimmed().split(' ').value(0).toDouble() * 1024);
    return {};
}

// The words have to be in lower case, as the value is lowered before the lookup. The empty entry
// makes a blank value count as a placeholder too.
bool placeholder(const QString& v) {
    static const QStringList words = {"",
                                      "none",
                                      "not applicable",
                                      "to be filled by o.e.m.",
                                      "default string",
                                      "system version",
                                      "system product name"};
    return words.contains(v.toLower());
}

QJsonObject hardware(const QString& sys, const QString& proc) {
    namespace K = HardwareProfileKeys::Hardware;
    QJsonObject h;
    const QString dmi = sys + "/class/dmi/id/";
    const QString vendor = line(dmi + "sys_vendor"), product = line(dmi + "product_name"),
                  version = line(dmi + "product_version");
    if (!placeholder(vendor) || !placeholder(product)) {
        // Some makers keep the model's name in the version and a part number in the product.
        const QString model =
            vendor.compare("LENOVO", Qt::CaseInsensitive) == 0 && !placeholder(version) ? version : product;
        h[K::kMachineName] = QString(vendor + ' ' + model).trimmed();
        if (!placeholder(product)) h[K::kMachineModel] = product;
    }
    if (const QString chip = cpuinfo(proc, "model name"); !chip.isEmpty()) h[K::kChipType] = chip;
    bool ok = false;
    const double khz = line(sys + "/devices/system/cpu/cpu0/cpufreq/base_frequency").toDouble(&ok);
    // base_frequency is in kHz, so 3200000 becomes "3.20 GHz".
    if (ok && khz > 0) h[K::kProcessorSpeed] = QString::asprintf("%.2f GHz", khz / 1e6);
    // Physical cores: distinct (package, core) pairs of the online processors.
    QSet<QString> cores;
    // The digit in the pattern keeps out neighbours such as cpufreq and cpuidle.
    for (const QString& cpu : QDir(sys + "/devices/system/cpu").entryList({"cpu[0-9]*"}, QDir::Dirs)) {
        const QString t = sys + "/devices/system/cpu/" + cpu + "/topology/";
        // Core ids repeat from one package to the next, hence the pair. Two threads of one core
        // both give "0:0" and merge in the set, so 8 threads on 4 cores count as 4.
        cores.insert(line(t + "physical_package_id") + ':' + line(t + "core_id"));
    }
    const int perCore = cores.size();
    if (perCore > 0) h[K::kNumberProcessors] = perCore;
    if (const QString memory = installedMemory(sys, proc); !memory.isEmpty()) h[K::kPhysicalMemory] = memory;
    if (const QString bios = line(dmi + "bios_version"); !bios.isEmpty()) h[K::kBootRomVersion] = bios;
    if (const QString serial = line(dmi + "product_serial"); !placeholder(serial))
        h[K::kSerialNumber] = serial;
    return h;
}

QJsonArray gpus(const QString& sys) {
    QJsonArray out;
    for (const Platform::AcceleratorEntry& e : Platform::accelerators()) {
        QJsonObject g;
        g[HardwareProfileKeys::Gpu::kModel] = GPUReader::name(e);
        bool ok = false;
        // An attribute of the amdgpu driver, in bytes: 8589934592 gives "8 GB". Where it is
        // missing the conversion fails and the key is left out.
        const double vram = line(e.path + "/device/mem_info_vram_total").toDouble(&ok);
        if (ok && vram > 0) g[HardwareProfileKeys::Gpu::kVram] = gigabytes(vram);
        QJsonArray displays;
        const QString card = QFileInfo(e.path).fileName();
        const QDir drm(sys + "/class/drm");
        // The dash in the pattern matters: "card1-*" does not match "card10-DP-1", which a bare
        // "card1*" would.
        for (const QString& connector : drm.entryList({card + "-*"}, QDir::Dirs | QDir::System)) {
            const QString c = drm.filePath(connector);
            // A connector has its folder whether or not a monitor is plugged in.
            if (line(c + "/status") != "connected") continue;
            const HardwareProfile::EdidFacts edid =
                HardwareProfile::parseEdid(Platform::readFile(c + "/edid", 65536));
            QJsonObject d;
            // Without a name in the EDID the connector's own serves, less the card and dash:
            // "card0-DP-1" becomes "DP-1".
            d[HardwareProfileKeys::kName] = edid.name.isEmpty() ? connector.mid(card.size() + 1) : edid.name;
            // The size comes from the kernel's mode list and the rate from the EDID: "1920x1080"
            // and 59.94 join to "1920 x 1080 @ 59.94Hz". MacInfoReader splits the text at " @ ",
            // so the spacing has to stay.
            QString mode = line(c + "/modes");
            mode.replace('x', " x ");
            if (!mode.isEmpty() && edid.rate > 0) mode += QString::asprintf(" @ %.2fHz", edid.rate);
            if (!mode.isEmpty()) d[HardwareProfileKeys::Display::kResolution] = mode;
            displays.append(d);
        }
        if (!displays.isEmpty()) g[HardwareProfileKeys::Gpu::kDisplays] = displays;
        out.append(g);
    }
    return out;
}
} // namespace

HardwareProfile::EdidFacts HardwareProfile::parseEdid(const QByteArray& e) {
    EdidFacts f;
    // A short block or a wrong header returns the empty facts, which the caller takes as no name
    // and no rate. The length check also keeps every index below in range; the highest byte used
    // is 125.
    if (e.size() < 128 || !e.startsWith(QByteArray::fromHex("00ffffffffffff00"))) return f;
    // Without the unsigned cast a byte such as 0xF0 could turn negative and spoil the shifts and
    // sums.
    auto byte = [&](int i) { return int(quint8(e.at(i))); };
    // The base block holds four descriptors of 18 bytes, at 54, 72, 90 and 108.
    for (int d = 54; d <= 108; d += 18) {
        // A pixel clock of zero marks a descriptor that carries text or limits instead of a
        // timing; byte 3 then tells its kind.
        if (byte(d) == 0 && byte(d + 1) == 0) {
            if (byte(d + 3) == 0xFC) // the monitor's name, ended by a line feed
                f.name = QString::fromLatin1(e.mid(d + 5, 13)).section('\n', 0, 0).trimmed();
            continue;
        }
        if (f.width > 0) continue; // the first timing is the preferred one
        // The clock is little-endian in steps of 10 kHz: bytes 02 3A make 14850, which is 148.5
        // MHz.
        const double clock = (byte(d) | byte(d + 1) << 8) * 10000.0;
        // Each length has its low eight bits in a byte of its own and its high four in half of a
        // shared byte: 0x80 with 0x71 gives 0x780, or 1920 active pixels.
        const int hActive = byte(d + 2) | (byte(d + 4) & 0xF0) << 4,
                  hBlank = byte(d + 3) | (byte(d + 4) & 0x0F) << 8;
        const int vActive = byte(d + 5) | (byte(d + 7) & 0xF0) << 4,
                  vBlank = byte(d + 6) | (byte(d + 7) & 0x0F) << 8;
        // Blanking counts towards the frame time: 148500000 / (2200 * 1125) is 60 Hz, while the
        // active area alone would give a rate too high.
        const double total = double(hActive + hBlank) * double(vActive + vBlank);
        f.width = hActive;
        f.height = vActive;
        f.rate = total > 0 ? clock / total : 0;
    }
    return f;
}

QString HardwareProfile::json(const Options& o) {
    const QString sys = o.sysRoot.isEmpty() ? Platform::sysRoot() : o.sysRoot;
    const QString proc = o.procRoot.isEmpty() ? Platform::procRoot() : o.procRoot;
    QJsonObject top;
    // The section is a list of one object even when no fact could be read.
    top[HardwareProfileKeys::kHardwareSection] = QJsonArray{hardware(sys, proc)};
    top[HardwareProfileKeys::kDisplaysSection] = gpus(sys);
    return QString::fromUtf8(QJsonDocument(top).toJson(QJsonDocument::Compact));
}
