#pragma once
// The keys of the proxy dictionary (ProxySettings.h), in the system's own naming: the proxy
// reader writes them and the connection details read them with the same, so the two cannot
// drift apart.
#include <QLatin1String>
#include <QString>

namespace Platform::ProxyKeys {
// The kinds, in the order they are shown; each kind's keys are its name and a field.
constexpr const char* kHTTPS = "HTTPS";
constexpr const char* kHTTP = "HTTP";
constexpr const char* kSOCKS = "SOCKS";
constexpr const char* kKinds[] = {kHTTPS, kHTTP, kSOCKS};
constexpr const char* kEnable = "Enable"; // the number 1 (or true) when the kind is on
constexpr const char* kProxy = "Proxy";   // the host
constexpr const char* kPort = "Port";     // a number, absent when the address gives none
// A kind's field: key(kHTTPS, kProxy) is "HTTPSProxy".
inline QString key(const QString& kind, const char* field) {
    return kind + QLatin1String(field);
}

// The automatic configuration: on (as above), and the configuration file's address.
constexpr const char* kAutoConfigEnable = "ProxyAutoConfigEnable";
constexpr const char* kAutoConfigURL = "ProxyAutoConfigURLString";
} // namespace Platform::ProxyKeys
