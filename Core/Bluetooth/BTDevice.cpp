/*
 * Derives what the screens show for a Bluetooth device from its raw fields, and masks addresses
 * and normalises vendor identifiers. The symbol is chosen from the type text joined with the name,
 * so rewording a type can change its icon. Results are computed afresh on each call; only the two
 * constant tables persist, built at first use.
 */
#include "Core/Bluetooth/BTDevice.h"

#include <QStringList>
#include <initializer_list>

namespace {
bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QLatin1String(w))) return true;
    return false;
}
} // namespace

// Lower case makes one address give one id however it was written. The battery log builds its
// stored keys from this, so a new form would orphan saved series.
QString BTDevice::id() const {
    return address.isEmpty() ? "name:" + name : address.toLower();
}

QString BTDevice::typeText() const {
    static const QMap<QString, QString> byType = {
        {"Headphones", "Headphones"},    {"Headset", "Headphones"}, {"Gamepad", "Game controller"},
        {"Joystick", "Game controller"}, {"Keyboard", "Keyboard"},  {"Mouse", "Mouse"},
        {"Trackpad", "Trackpad"},        {"Phone", "Phone"},        {"Watch", "Watch"},
        {"Speaker", "Speaker"},          {"Laptop", "Laptop"}};
    // A reported type wins over guesses from the name, and one the table lacks is shown as it
    // stands.
    if (!type.isEmpty() && type != "None") return byType.value(type, type);
    const QString n = name.toLower();
    // The first match decides: a device named "Beats Speaker" counts as headphones.
    if (containsAny(n, {"airpods", "beats"})) return "Wireless headphones";
    if (n.contains("mouse")) return "Mouse";
    if (n.contains("keyboard")) return "Keyboard";
    if (n.contains("trackpad")) return "Trackpad";
    if (containsAny(n, {"controller", "dualsense"})) return "Game controller";
    if (n.contains("iphone")) return "Phone";
    if (n.contains("ipad")) return "Tablet";
    if (n.contains("watch")) return "Watch";
    if (containsAny(n, {"speaker", "homepod"})) return "Speaker";
    return "Accessory";
}

QString BTDevice::symbol() const {
    const QString s = (typeText() + " " + name).toLower();
    // Must come before the "phone" test, since "headphones" contains "phone" and would otherwise
    // get the iphone symbol.
    if (containsAny(s, {"airpods", "headphone", "headset", "beats"})) return "airpodspro";
    if (s.contains("mouse")) return "magicmouse";
    if (s.contains("trackpad")) return "rectangle.and.hand.point.up.left";
    if (s.contains("keyboard")) return "keyboard";
    if (containsAny(s, {"gamepad", "controller"})) return "gamecontroller";
    if (s.contains("phone")) return "iphone";
    if (s.contains("tablet")) return "ipad";
    if (s.contains("watch")) return "applewatch";
    if (s.contains("speaker")) return "hifispeaker";
    return "dot.radiowaves.left.and.right";
}

std::optional<QString> BTDevice::signalText() const {
    if (!rssi) return std::nullopt;
    // Values nearer zero are stronger, so the limits run downwards: -60 is still "Nearby", -61 is
    // "A few metres away".
    if (*rssi >= -45) return QString("Very close");
    if (*rssi >= -60) return QString("Nearby");
    if (*rssi >= -75) return QString("A few metres away");
    return QString("Far away or behind something");
}

QString BTAddress::mask(const QString& address) {
    const QStringList p = address.split(':');
    if (p.size() < 4) return address.isEmpty() ? QString("—") : address;
    // "AA:BB:CC:DD:EE:FF" becomes "AA:BB:••:••:EE:FF".
    return p[0] + ":" + p[1] + ":••:••:" + p[p.size() - 2] + ":" + p.last();
}

const QMap<QString, QString>& BTVendors::table() {
    static const QMap<QString, QString> t = {
        {"004c", "Apple"},      {"05ac", "Apple"},      {"054c", "Sony"},
        {"046d", "Logitech"},   {"009e", "Bose"},       {"0006", "Microsoft"},
        {"0075", "Samsung"},    {"04e8", "Samsung"},    {"0a12", "Cambridge Silicon Radio"},
        {"0057", "Harmon/JBL"}, {"0ec8", "Sennheiser"}, {"0499", "Skullcandy"}};
    return t;
}

// "0x004C (Apple)" becomes "004c", the form the table's keys have.
QString BTVendors::key(const QString& vendorID) {
    QString k = vendorID.toLower();
    k.remove("0x");
    return k.split(' ').value(0);
}
