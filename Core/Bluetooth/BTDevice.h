#pragma once
// The values every Bluetooth screen draws from: one paired device with its batteries, the
// controller, and one reading of both; with the derived texts, the address mask and vendors.
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct BTBattery {
    QString label;
    int level = 0;
    bool operator==(const BTBattery&) const = default;
};

struct BTDevice {
    QString name;
    QString address;
    QString type;
    bool connected = false;
    QList<BTBattery> batteries;
    std::optional<int> rssi;
    std::optional<QString> vendorID;
    std::optional<QString> productID;
    std::optional<QString> firmware;
    bool operator==(const BTDevice&) const = default;

    QString id() const;
    QString typeText() const;
    QString symbol() const;
    std::optional<QString> signalText() const;
};

struct BTController {
    bool on = true;
    bool discoverable = false;
    QString address;
    QString chipset;
    QString firmware;
    QString transport;
    QString vendor;
    bool operator==(const BTController&) const = default;
};

// One reading. `measured` is false when nothing could be read (no Bluetooth service, or no
// controller), so a caller can tell that apart from "nothing paired"; `failure` then says why.
struct BluetoothReading {
    bool on = false;
    QList<BTDevice> devices;
    BTController controller;
    bool measured = false;
    enum class Failure { none, noService, noController } failure = Failure::none;
};

namespace BTAddress {
QString mask(const QString& address);
}

namespace BTVendors {
const QMap<QString, QString>& table();
// The lookup key of a vendor identifier: lower case, every "0x" gone, cut at the first space.
QString key(const QString& vendorID);
} // namespace BTVendors
