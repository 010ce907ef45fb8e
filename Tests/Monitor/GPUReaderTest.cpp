// The GPU reader over registry-shaped entries and over a DRM fixture tree.
#include "Core/Monitor/GPUReader.h"
#include "Platform/Kernel/Accelerators.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

namespace Stats = Platform::AcceleratorStatistics;

// Models are ordered from the accelerator itself outwards to its ancestors. The class name is what
// remains when none of them yields a name.
Platform::AcceleratorEntry entry(QVariant stats, QList<QVariant> models = {},
                                 QString cls = "IntelAccelerator") {
    Platform::AcceleratorEntry e;
    e.performanceStatistics = stats;
    e.models = models;
    e.className = cls;
    return e;
}

TEST(GPUReaderTest, ReadsLoadAndMemoryFromTheStatistics) {
    const QList<Platform::AcceleratorEntry> entries{
        entry(QVariantMap{{Stats::kDeviceUtilization, 37},
                          {Stats::kGPUActivity, 90},
                          {Stats::kVramUsedBytes, 2e9}},
              {QString("Radeon")}),
        entry(QVariant()), // publishes no statistics: left out
        entry(QVariantMap{{Stats::kGPUActivity, 12},
                          {Stats::kInUseSystemMemory, qlonglong(5000)},
                          {Stats::kVramUsedBytes, 1}},
              {QString("Iris")}),
        entry(QVariantMap{{Stats::kDeviceUtilization, "37"}}, {QString("Text percentage")}), // not a number
        entry(QVariantMap{{Stats::kDeviceUtilization, 130}}, {QString("Over")}),
        entry(QString("not a dictionary")),
    };
    const QList<GPUInfo> gpus = GPUReader::read(entries);
    // Six entries give four GPUs: the one without statistics and the one whose statistics are
    // plain text are left out. An unusable load alone doesn't drop an entry.
    ASSERT_EQ(gpus.size(), 4);
    // Device utilization wins over GPU activity when both are present, so the load is 37 / 100 =
    // 0.37 and not 0.9.
    EXPECT_EQ(gpus[0], (GPUInfo{"Radeon", 0.37, 2e9}));
    // Without device utilization the activity figure is used, 12 / 100 = 0.12. System memory in
    // use wins over the video memory figure of 1.
    EXPECT_EQ(gpus[1], (GPUInfo{"Iris", 0.12, 5000}));
    // A load that is no number is no load reported: not an idle GPU.
    EXPECT_EQ(gpus[2], (GPUInfo{"Text percentage", 0, std::nullopt, false}));
    EXPECT_TRUE(gpus[0].loadKnown);
    EXPECT_TRUE(gpus[1].loadKnown);
    EXPECT_EQ(gpus[3].utilization, 1.3) << "not clamped";
    // Unknown memory becomes an invalid QVariant, not a zero.
    EXPECT_FALSE(gpus[2].memoryUsedValue().isValid());
}

TEST(GPUReaderTest, NamesAnAcceleratorByTheNearestModel) {
    struct Case {
        const char* what;
        QList<QVariant> models;
        const char* name;
    };
    // The explicit length of 21 keeps the trailing NUL in the byte array. Binary models lose such
    // control characters, text models keep even their outer spaces, and a value of another type,
    // such as 42, is passed over for the next ancestor.
    const Case cases[] = {
        {"binary model with a NUL", {QByteArray("AMD Radeon Pro 5500M\0", 21)}, "AMD Radeon Pro 5500M"},
        {"text model unchanged", {QString(" Iris ")}, " Iris "},
        {"parent's model", {QVariant(), QString("Parent GPU")}, "Parent GPU"},
        {"grandparent's model", {42, QVariant(), QByteArray("\x01Grand\n")}, "Grand"},
        {"no model anywhere", {QVariant(), QVariant(), QVariant()}, "IntelAccelerator"},
        {"a fourth entry is never asked",
         {QVariant(), QVariant(), QVariant(), QString("Too far")},
         "IntelAccelerator"},
    };
    // The statistics are an empty map because the name comes from the models and the class name
    // alone.
    for (const Case& c : cases)
        EXPECT_EQ(GPUReader::name(entry(QVariantMap{}, c.models)), c.name) << c.what;
}

TEST(GPUReaderTest, ReadsTheDRMCards) {
    qputenv("RURODIDA_SYSFS", fixture("gpu/sys").toUtf8());
    qputenv("RURODIDA_PCI_IDS", fixture("gpu/pci.ids").toUtf8());
    const QList<Platform::AcceleratorEntry> entries = Platform::accelerators();
    ASSERT_EQ(entries.size(), 3) << "the framebuffer without a render node, the connector and the "
                                    "virtio display without a 3D engine are no accelerators";
    EXPECT_EQ(entries[0].pciSlot, "0000:03:00.0");
    EXPECT_EQ(entries[0].className, "amdgpu");

    // The GPUs come out in the order of the entries, so the indexes below match those above.
    const QList<GPUInfo> gpus = GPUReader::read(entries);
    ASSERT_EQ(gpus.size(), 3);
    EXPECT_EQ(gpus[0], (GPUInfo{"AMD Radeon RX 6800 XT", 0.37, 1610612736.0}));
    // i915 publishes no load: unknown, not idle.
    EXPECT_EQ(gpus[1],
              (GPUInfo{"Intel Corporation Alder Lake-P GT2 [Iris Xe Graphics]", 0, std::nullopt, false}));
    // A virtio display with the host's 3D engine draws; the name list lacks it.
    EXPECT_EQ(gpus[2], (GPUInfo{"virtio_gpu", 0, std::nullopt, false}));

    // The laptop: Intel graphics without a load figure, a Radeon with one, a virtio display.
    qputenv("RURODIDA_SYSFS", fixture("laptop/sys").toUtf8());
    // Called without entries, read() looks up the accelerators itself and so follows the changed
    // root. The name list set above is still in force. Only two GPUs come back, as the virtio
    // display isn't counted here.
    const QList<GPUInfo> laptop = GPUReader::read();
    ASSERT_EQ(laptop.size(), 2);
    EXPECT_FALSE(laptop[0].loadKnown);
    EXPECT_EQ(laptop[1], (GPUInfo{"AMD Radeon RX 5500M", 0.12, std::nullopt}));

    // A root without any cards gives an empty list, not a placeholder GPU.
    qputenv("RURODIDA_SYSFS", fixture("none").toUtf8());
    EXPECT_TRUE(GPUReader::read().isEmpty());
    qunsetenv("RURODIDA_SYSFS");
    qunsetenv("RURODIDA_PCI_IDS");
}

} // namespace
