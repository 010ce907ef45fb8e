/*
 * Finds NVMe controllers and reads their health log and identify pages, either from the devices
 * under /dev or from folders of saved pages. nvmeServices picks the source by an environment
 * variable and returns services that hold no more than a name or folder; nothing is opened until
 * open() is called, which hands back a separate reader. csmart_read_all is the entry for C callers
 * and passes the services on to csmart_read_services.
 */
#include "Platform/Kernel/NvmeDevices.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// nvme0, nvme1, … nvme10 by number.
QStringList byNumber(const QStringList& names, const QString& prefix) {
    // Anchored at both ends, so namespaces such as nvme0n1 are left out.
    const QRegularExpression re("^" + QRegularExpression::escape(prefix) + "(\\d+)$");
    QList<std::pair<int, QString>> found;
    for (const QString& n : names) {
        const auto m = re.match(n);
        if (m.hasMatch()) found.append({m.captured(1).toInt(), n});
    }
    // Pairs compare by number first, which puts nvme2 before nvme10; sorted as text they would
    // swap.
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& f : found)
        out.append(f.second);
    return out;
}

class IoctlInterface : public Platform::NvmeSmartInterface {
public:
    // Takes over the descriptor and closes it when destroyed, so the caller must not close it.
    explicit IoctlInterface(int fd) : m_fd(fd) {}
    ~IoctlInterface() override { ::close(m_fd); }
    // `page` must have room for 512 bytes, since the driver fills it through the raw address.
    bool readSmartLog(uint8_t* page) override {
        nvme_admin_cmd cmd{};
        cmd.opcode = 0x02; // Get Log Page
        cmd.nsid = 0xFFFFFFFF;
        cmd.addr = reinterpret_cast<uintptr_t>(page);
        cmd.data_len = 512;
        // The count sits in the upper half: 512 / 4 - 1 is 127, so the word is 0x7F0002.
        cmd.cdw10 = ((512 / 4 - 1) << 16) | 0x02; // number of dwords − 1, log 02h
        cmd.timeout_ms = 3000;
        // A positive result is a status from the controller and a negative one a system error;
        // only 0 means the page was filled.
        return ::ioctl(m_fd, NVME_IOCTL_ADMIN_CMD, &cmd) == 0;
    }
    // Here `page` needs 4096 bytes.
    bool readIdentify(uint8_t* page) override {
        nvme_admin_cmd cmd{};
        cmd.opcode = 0x06; // Identify
        cmd.nsid = 0;
        cmd.addr = reinterpret_cast<uintptr_t>(page);
        cmd.data_len = 4096;
        cmd.cdw10 = 1; // CNS 01h: the controller
        cmd.timeout_ms = 3000;
        return ::ioctl(m_fd, NVME_IOCTL_ADMIN_CMD, &cmd) == 0;
    }

private:
    int m_fd;
};

class DeviceService : public Platform::NvmeService {
public:
    explicit DeviceService(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    std::unique_ptr<Platform::NvmeSmartInterface> open() override {
        const QByteArray dev = ("/dev/" + m_name).toLocal8Bit();
        const int fd = ::open(dev.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return nullptr;
        return std::make_unique<IoctlInterface>(fd);
    }

private:
    QString m_name;
};

class FixtureInterface : public Platform::NvmeSmartInterface {
public:
    explicit FixtureInterface(QString folder) : m_folder(std::move(folder)) {}
    bool readSmartLog(uint8_t* page) override { return load("smart-log.bin", page, 512); }
    bool readIdentify(uint8_t* page) override { return load("identify.bin", page, 4096); }

private:
    bool load(const char* file, uint8_t* page, int size) {
        QFile f(m_folder + "/" + file);
        if (!f.open(QIODevice::ReadOnly)) return false;
        // Reads no more than `size` bytes, so a longer file cannot overrun the caller's page.
        const QByteArray b = f.read(size);
        std::memcpy(page, b.constData(), b.size());
        return true;
    }
    QString m_folder;
};

class FixtureService : public Platform::NvmeService {
public:
    explicit FixtureService(QString folder) : m_folder(std::move(folder)) {}
    QString name() const override { return QFileInfo(m_folder).fileName(); }
    std::unique_ptr<Platform::NvmeSmartInterface> open() override {
        // A file of this name in the folder makes the service act like a device that cannot be
        // opened.
        if (QFile::exists(m_folder + "/open-fails")) return nullptr;
        return std::make_unique<FixtureInterface>(m_folder);
    }

private:
    QString m_folder;
};

} // namespace

std::unique_ptr<Platform::NvmeService> Platform::nvmeFixtureService(const QString& folder) {
    return std::make_unique<FixtureService>(folder);
}

std::vector<std::unique_ptr<Platform::NvmeService>> Platform::nvmeServices() {
    std::vector<std::unique_ptr<NvmeService>> out;
    const QString fixtures = qEnvironmentVariable("RURODIDA_NVME_FIXTURES");
    if (!fixtures.isEmpty()) {
        for (const QString& n : byNumber(QDir(fixtures).entryList(QDir::Dirs | QDir::NoDotAndDotDot), "nvme"))
            out.push_back(nvmeFixtureService(fixtures + "/" + n));
        // Returned even when no folder matched, so saved pages and real devices are never mixed in
        // one list.
        return out;
    }
    const QDir cls(sysPath("class/nvme"));
    for (const QString& n : byNumber(cls.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System), "nvme"))
        out.push_back(std::make_unique<DeviceService>(n));
    return out;
}

extern "C" int csmart_read_all(CSMARTInfo* out, int max) {
    // Without room for one result, nothing is enumerated or opened.
    if (!out || max < 1) return 0;
    auto services = Platform::nvmeServices();
    return csmart_read_services(services, out, max);
}
