/*
 * Packs sink and source indices into one id space, told apart by the top bit, and sorts a device
 * into a transport label and icon name by its properties, port and driver.
 */
#include "Core/Sound/AudioDevice.h"

namespace AudioTransport {

namespace {
constexpr quint32 kSourceBit = 0x80000000u;
}

// Adding one keeps sink 0 from getting id 0: it becomes 1, and source 0 becomes 0x80000001.
quint32 sinkId(quint32 index) {
    return (index + 1) & ~kSourceBit;
}
quint32 sourceId(quint32 index) {
    return (index + 1) | kSourceBit;
}
bool isSourceId(quint32 id) {
    return id & kSourceBit;
}
// Undoes both forms: 5 and 0x80000005 each give index 4.
quint32 indexOf(quint32 id) {
    return (id & ~kSourceBit) - 1;
}

Described describe(const QMap<QString, QString>& properties, const QString& driver, const QString& activePort,
                   bool output) {
    const QString bus = properties.value("device.bus").toLower();
    const QString api = properties.value("device.api").toLower();
    const QString profile = properties.value("device.profile.name").toLower();
    const QString port = activePort.toLower();
    const auto shows = [&](const char* word) { return profile.contains(word) || port.contains(word); };
    if (bus == "bluetooth" || api == "bluez5") return {"Bluetooth", output ? "headphones" : "mic"};
    if (bus == "usb") return {"USB", "cable.connector"};
    if (bus == "firewire") return {"FireWire", "cable.connector"};
    // Must come before the PCI test, or an HDMI output on a PCI card would read as built-in.
    if (shows("hdmi") || shows("displayport")) return {"HDMI", "tv"};
    // Onboard codecs sit on PCI.
    if (bus == "pci") return {"Built-in", output ? "laptopcomputer" : "mic"};
    if (driver.contains("combine")) return {"Aggregate", "square.stack.3d.up"};
    if (properties.value("device.class") == "abstract" && bus.isEmpty()) return {"Virtual", "waveform"};
    return {"Other", "speaker.wave.2"};
}

} // namespace AudioTransport
