/*
 * Finds the GPUs that sysfs lists and, for one of them, the processes that hold it open with the
 * GPU time each has used. accelerators() walks the DRM cards and builds one entry per device that
 * can render. That entry is then handed to userClients(), which matches open descriptors under the
 * proc root against its pciSlot and nodes. Both read the file system afresh on each call; only the
 * PCI names are kept between calls, behind a mutex.
 */
#include "Platform/Kernel/Accelerators.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace {

// Keeps the names that match and sorts them by the number in the pattern's first capture group, so
// card2 comes before card10, which a plain text sort would reverse. The pattern must therefore
// have a group of digits.
QList<std::pair<int, QString>> numbered(const QStringList& names, const QRegularExpression& re) {
    QList<std::pair<int, QString>> out;
    for (const QString& n : names) {
        const auto m = re.match(n);
        if (m.hasMatch()) out.append({m.captured(1).toInt(), n});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The "=" is part of the prefix, so a longer key that merely begins with the same letters does not
// match. A missing key gives an empty string, which callers take as the cue for their fallback.
QString ueventValue(const QByteArray& uevent, const QByteArray& name) {
    for (const QByteArray& line : uevent.split('\n'))
        if (line.startsWith(name + "=")) return QString::fromUtf8(line.mid(name.size() + 1)).trimmed();
    return {};
}

// A path set in the environment wins without a check that it exists; if it cannot be opened,
// devices simply stay unnamed.
QString pciIdsPath() {
    const QString env = qEnvironmentVariable("RURODIDA_PCI_IDS");
    if (!env.isEmpty()) return env;
    for (const char* p : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"})
        if (QFile::exists(p)) return p;
    return {};
}

// "Vendor Device" from the PCI name list; looked up once per device for the life of the process,
// since the monitor asks on every tick.
QString pciName(const QString& vendorHex, const QString& deviceHex) {
    static std::mutex m;
    static QHash<QString, QString> cache;
    const QString vendor = vendorHex.toLower().remove("0x");
    const QString device = deviceHex.toLower().remove("0x");
    // Ids arrive as "0x1002" and are compared as "1002", the form the list uses; anything not four
    // characters long cannot match and never reaches the cache.
    if (vendor.size() != 4 || device.size() != 4) return {};
    const QString path = pciIdsPath();
    const QString id = path + "|" + vendor + ":" + device;
    // Held while the file is read too, so two threads asking for the same device do not both scan
    // the list.
    std::lock_guard g(m);
    const auto hit = cache.constFind(id);
    if (hit != cache.constEnd()) return *hit;
    QString name;
    QFile f(path);
    if (!path.isEmpty() && f.open(QIODevice::ReadOnly)) {
        QString vendorName;
        bool inVendor = false;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            if (line.startsWith('#') || line.trimmed().isEmpty()) continue;
            if (line[0] != '\t') {
                // A second unindented line after the vendor was found means its block is over, so
                // the device is not listed.
                if (inVendor) break;
                inVendor = line.left(4).toLower() == vendor.toLatin1();
                if (inVendor) vendorName = QString::fromUtf8(line.mid(4)).trimmed();
                continue;
            }
            // Device lines start with one tab, so the id is at offsets 1 to 4 and the name follows
            // from 5. Two tabs mark a subsystem line, whose id must not be taken for a device's.
            if (inVendor && line.size() > 5 && line[1] != '\t' &&
                line.mid(1, 4).toLower() == device.toLatin1()) {
                name = vendorName + " " + QString::fromUtf8(line.mid(5)).trimmed();
                break;
            }
        }
    }
    // An empty name is stored as well, so an unlisted device does not cost a full read of the list
    // on every tick.
    cache.insert(id, name);
    return name;
}

// Accepts decimal text only and leaves `out` untouched on failure, so the caller can omit a
// statistic instead of reporting 0.
bool readInteger(const QString& path, QVariant* out) {
    bool ok = false;
    const QString t = Platform::readLine(path);
    const qlonglong v = t.toLongLong(&ok);
    if (!ok) return false;
    *out = v;
    return true;
}

// A virtual machine's display device (virtio-gpu: the virtio device itself, or the PCI function
// it sits on) keeps its render node even when the host gives it no 3D engine; then it only shows
// a framebuffer and is no GPU. The virtio device's features file lists its feature bits as 0s and
// 1s; bit 0 is the 3D renderer.
bool isVirtioDisplayOnly(const QString& device, const QString& driver) {
    const bool virtio = driver == QLatin1String("virtio_gpu") ||
                        (Platform::readLine(device + "/vendor").toLower() == QLatin1String("0x1af4") &&
                         Platform::readLine(device + "/device").toLower() == QLatin1String("0x1050"));
    if (!virtio) return false;
    QStringList features{device + "/features"};
    for (const QString& child : QDir(device).entryList({"virtio*"}, QDir::Dirs | QDir::NoDotAndDotDot))
        features << device + "/" + child + "/features";
    // One features file starting with "1" is enough to count as a GPU; if none does, the device is
    // treated as display only.
    for (const QString& f : features)
        if (Platform::readLine(f).startsWith(QLatin1Char('1'))) return false;
    return true;
}

} // namespace

QList<Platform::AcceleratorEntry> Platform::accelerators() {
    QList<AcceleratorEntry> out;
    const QString root = sysPath("class/drm");
    static const QRegularExpression cardRe("^card(\\d+)$");
    // The anchored pattern drops connector folders such as card0-HDMI-A-1, which share the card's
    // prefix.
    for (const auto& [n, card] : numbered(classFolderNames(root), cardRe)) {
        const QString device = root + "/" + card + "/device";
        const QStringList nodes = QDir(device + "/drm").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Only a device with a render node draws; display-only framebuffers are no accelerator.
        if (!std::any_of(nodes.begin(), nodes.end(),
                         [](const QString& s) { return s.startsWith("renderD"); }))
            continue;
        const QByteArray uevent = readFile(device + "/uevent", 64 * 1024);
        AcceleratorEntry e;
        e.path = root + "/" + card;
        e.nodes = nodes;
        e.pciSlot = ueventValue(uevent, "PCI_SLOT_NAME");
        // The device link resolves to a folder named after its bus address, so a path ending in
        // /0000:03:00.0 yields "0000:03:00.0".
        if (e.pciSlot.isEmpty()) e.pciSlot = QFileInfo(device).canonicalFilePath().section('/', -1);
        e.className = ueventValue(uevent, "DRIVER");
        if (e.className.isEmpty())
            e.className = QFileInfo(QFileInfo(device + "/driver").symLinkTarget()).fileName();
        if (isVirtioDisplayOnly(device, e.className)) continue;
        if (e.className.isEmpty()) e.className = "DRM accelerator";

        QVariantMap stats;
        QVariant v;
        if (readInteger(device + "/gpu_busy_percent", &v))
            stats.insert(AcceleratorStatistics::kDeviceUtilization, v);
        if (readInteger(device + "/mem_info_vram_used", &v))
            stats.insert(AcceleratorStatistics::kVramUsedBytes, v);
        e.performanceStatistics = stats;

        const QByteArray product = readFile(device + "/product_name", 4096);
        // The models list has three fixed positions: product name, PCI name and an always empty
        // third. A missing name is appended as an invalid QVariant so that the later ones do not
        // shift.
        e.models.append(product.trimmed().isEmpty() ? QVariant() : QVariant(product));
        const QString pci = pciName(readLine(device + "/vendor"), readLine(device + "/device"));
        e.models.append(pci.isEmpty() ? QVariant() : QVariant(pci));
        e.models.append(QVariant());
        out.append(e);
    }
    return out;
}

QList<Platform::AcceleratorUserClient> Platform::userClients(const AcceleratorEntry& acc) {
    QList<AcceleratorUserClient> out;
    const QString proc = procRoot();
    static const QRegularExpression pidRe("^(\\d+)$");
    for (const auto& [pid, pidName] :
         numbered(QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot), pidRe)) {
        const QString base = proc + "/" + pidName;
        QSet<QString> seen;
        // QDir::System is needed because Qt files device nodes, which these links point to, under
        // system entries and would leave them out otherwise.
        for (const QFileInfo& fd :
             QDir(base + "/fd").entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            const QString target = fd.symLinkTarget();
            if (!target.startsWith("/dev/dri/")) continue;
            const QByteArray info = readFile(base + "/fdinfo/" + fd.fileName(), 64 * 1024);
            QString clientId, pdev;
            quint64 ns = 0;
            bool hasTime = false;
            // Each line is "key: value". Times of all engines are added up: "drm-engine-render:
            // 3000 ns" and "drm-engine-copy: 500 ns" give 3500. The capacity keys share the prefix
            // but hold no time, hence their exclusion.
            for (const QByteArray& raw : info.split('\n')) {
                const int colon = raw.indexOf(':');
                if (colon < 0) continue;
                const QByteArray key = raw.left(colon).trimmed();
                const QByteArray value = raw.mid(colon + 1).trimmed();
                if (key == "drm-client-id")
                    clientId = QString::fromLatin1(value);
                else if (key == "drm-pdev")
                    pdev = QString::fromLatin1(value);
                else if (key.startsWith("drm-engine-") && !key.startsWith("drm-engine-capacity-") &&
                         value.endsWith(" ns")) {
                    bool ok = false;
                    const quint64 t = value.chopped(3).trimmed().toULongLong(&ok);
                    if (ok) {
                        ns += t;
                        hasTime = true;
                    }
                }
            }
            if (clientId.isEmpty()) continue; // not a DRM client after all
            // The PCI address decides when both sides have one; the node's file name, such as
            // renderD128, serves only when either is missing.
            const bool mine = !pdev.isEmpty() && !acc.pciSlot.isEmpty()
                                  ? pdev == acc.pciSlot
                                  : acc.nodes.contains(QFileInfo(target).fileName());
            if (!mine) continue;
            // Descriptors duplicated or inherited share one client; its time counts once.
            if (seen.contains(clientId)) continue;
            seen.insert(clientId);
            AcceleratorUserClient c;
            // The process name is filled in last, so a "%1" inside it is not replaced by the pid.
            c.creator = QString("pid %1, %2").arg(pid).arg(readLine(base + "/comm"));
            // Without a readable engine time the field stays unset, which keeps "not reported"
            // apart from a true 0.
            if (hasTime) c.accumulatedGPUTime = QVariant::fromValue<qulonglong>(ns);
            out.append(c);
        }
    }
    return out;
}
