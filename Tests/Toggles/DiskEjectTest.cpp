// Ejecting over a stand-in disk service on a private bus: two removable disks (one in use) and
// the system disk. Only the removable ones are counted; the busy one is named and stays.
#include "Core/Toggles/DiskEject.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;
Q_DECLARE_METATYPE(Interfaces)
Q_DECLARE_METATYPE(Objects)

namespace {
const QString kRoot = "/org/freedesktop/UDisks2";

// Keeps the disks as plain data and answers from it. Unmount and Eject leave objects unchanged, so
// the test judges them by the recorded calls.
class StandInDisks : public QDBusVirtualObject {
public:
    StandInDisks() {
        qDBusRegisterMetaType<QList<QByteArray>>();
        // Qt can marshal these nested maps only once their types are registered, so this comes
        // before the first GetManagedObjects reply.
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<Objects>();
        disk("sdb1", "/media/me/STICK", "STICK", "drives/stick", false, true, false);
        disk("sdc1", "/media/me/CAMERA", "CAMERA", "drives/camera", false, false, true);
        disk("nvme0n1p2", "/", "", "drives/nvme", true, false, false);
    }
    // Adds a block object and the drive object its Drive property points to: "sdb1" with
    // "drives/stick" gives kRoot/block_devices/sdb1 linked to kRoot/drives/stick. A system disk is
    // published as not removable.
    void disk(const QString& block, const QString& mount, const QString& label, const QString& drive,
              bool system, bool ejectable, bool canPowerOff) {
        const QString blockPath = kRoot + "/block_devices/" + block, drivePath = kRoot + "/" + drive;
        // UDisks2 sends a mount point as bytes ending in a zero byte, hence the appended '\0'.
        objects[QDBusObjectPath(blockPath)] = {
            {"org.freedesktop.UDisks2.Block",
             {{"IdLabel", label},
              {"HintSystem", system},
              {"HintIgnore", false},
              {"Drive", QVariant::fromValue(QDBusObjectPath(drivePath))}}},
            {"org.freedesktop.UDisks2.Filesystem",
             {{"MountPoints", QVariant::fromValue(QList<QByteArray>{mount.toUtf8() + '\0'})}}}};
        objects[QDBusObjectPath(drivePath)] = {
            {"org.freedesktop.UDisks2.Drive",
             {{"Removable", !system}, {"Ejectable", ejectable}, {"CanPowerOff", canPowerOff}}}};
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        QDBusConnection c = bus;
        // Answered before the recording below, so listing the disks leaves no entry in calls.
        if (m.member() == "GetManagedObjects") return c.send(m.createReply(QVariant::fromValue(objects)));
        {
            std::lock_guard g(mutex);
            // Keeps the method and the last part of the path: Unmount on kRoot/block_devices/sdb1
            // becomes "Unmount sdb1".
            calls << m.member() + " " + m.path().section('/', -1);
        }
        // Only the camera's unmount fails; other calls, such as Eject, get an empty success reply.
        if (m.member() == "Unmount" && m.path().endsWith("sdc1"))
            return c.send(m.createErrorReply("org.freedesktop.UDisks2.Error.DeviceBusy", "target is busy"));
        return c.send(m.createReply());
    }
    Objects objects;
    std::mutex mutex;
    QStringList calls;
};
} // namespace

TEST(DiskEject, CountsRemovableDisksAndNamesTheBusyOne) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    auto client = QDBusConnection::connectToBus(bus.address, "ejectClient");
    // A missing service gives no value, which callers can tell apart from an empty list of disks.
    EXPECT_FALSE(DiskEject::removableDisks(client).has_value()); // no disk service yet

    auto service = QDBusConnection::connectToBus(bus.address, "ejectService");
    StandInDisks disks;
    ASSERT_TRUE(service.registerService("org.freedesktop.UDisks2"));
    ASSERT_TRUE(service.registerVirtualObject(kRoot, &disks, QDBusConnection::SubPath));

    std::optional<QList<RemovableDisk>> found;
    QList<EjectResult> results;
    std::atomic<bool> done = false;
    // The stand-in answers on this thread's loop: the calls go from another one.
    std::thread t([&] {
        found = DiskEject::removableDisks(client);
        results = DiskEject::ejectAll(client);
        done = true;
    });
    // Joining first would block the loop that the thread's calls depend on. found and results are
    // read only after the join.
    Wait::until([&] { return done.load(); }, 20000);
    t.join();
    ASSERT_TRUE(found.has_value());
    QStringList names;
    for (const RemovableDisk& d : *found)
        names << d.name;
    EXPECT_EQ(names, (QStringList{"STICK", "CAMERA"}));

    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[0].ejected);
    EXPECT_EQ(results[0].text, "STICK was ejected.");
    EXPECT_FALSE(results[1].ejected);
    EXPECT_TRUE(results[1].text.startsWith("CAMERA is in use")) << results[1].text.toStdString();
    // The busy disk is not powered off; the system disk is never touched.
    EXPECT_EQ(disks.calls, (QStringList{"Unmount sdb1", "Eject stick", "Unmount sdc1"}));
    QDBusConnection::disconnectFromBus("ejectClient");
    QDBusConnection::disconnectFromBus("ejectService");
}
