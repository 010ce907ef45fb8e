#pragma once
// The connected VPN services by name, from NetworkManager on the system bus: its active
// connections of type vpn or wireguard that are activated. Empty without the service.
#include <QStringList>

namespace Platform {
QStringList activeVPNNames();
} // namespace Platform
