#pragma once
// The devices page's state object and its discovery engine as QML types.
#include "Core/Bluetooth/BluetoothDiscovery.h"
#include "Core/Bluetooth/BluetoothPage.h"

#include <QtQml/qqml.h>

struct BluetoothPageForeign {
    Q_GADGET
    QML_FOREIGN(BluetoothPage)
    QML_NAMED_ELEMENT(BluetoothPage)
};

struct BluetoothDiscoveryForeign {
    Q_GADGET
    QML_FOREIGN(BluetoothDiscovery)
    QML_NAMED_ELEMENT(BluetoothDiscovery)
    QML_UNCREATABLE("Each devices page owns its discovery.")
};
