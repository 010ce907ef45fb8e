#pragma once
// The wireless framework the Wi-Fi readers are written against, answered on Linux by
// NetworkManager over D-Bus with the kernel's and `iw`'s facts that it lacks. Values keep the
// framework's numbering (bands 1–3, widths 1–4, PHY modes 1–6, security values), so the
// readers' tables apply unchanged.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

struct WLANChannel {
    int number = 0;
    int band = 0;  // 1 = 2.4 GHz, 2 = 5 GHz, 3 = 6 GHz, 0 unknown
    int width = 0; // 1 = 20, 2 = 40, 3 = 80, 4 = 160 MHz, 0 unknown
    bool operator==(const WLANChannel&) const = default;
};
// How NetworkManager took the last question: it answered (or is simply not there, which is an
// answer too), it took the question and never answered, or the system bus it lives on could not
// be reached at all. Only an answer says anything about the hardware.
enum class NetworkService { answered, silent, unreachable };

// Only such a name reaches iw's command line: 1–15 of [A-Za-z0-9._-], not starting with "-".
bool isInterfaceName(const QString& name);

// Channel number and band of a centre frequency in MHz; nothing for a frequency of no band.
std::optional<WLANChannel> channelForFrequency(int mhz);

// Security values of the framework's enumeration.
namespace WLANSecurity {
constexpr int none = 0, wep = 1, wpaPersonal = 2, wpa2Personal = 4, dynamicWEP = 6, wpaEnterprise = 7,
              wpa2Enterprise = 9, wpa3Personal = 11, wpa3Enterprise = 12, wpa3Transition = 13, owe = 14,
              unknown = -1;
// From an access point's Flags, WpaFlags and RsnFlags: every value it offers, strongest first.
QList<int> offered(unsigned flags, unsigned wpaFlags, unsigned rsnFlags);
// The one value a joined access point is described by.
int ofAccessPoint(unsigned flags, unsigned wpaFlags, unsigned rsnFlags);
// From a saved profile's key management ("wpa-psk", "sae", …; empty: no security section) and
// its protocols ("wpa", "rsn"; empty: both).
int ofProfile(const QString& keyMgmt, const QStringList& protocols, bool hasSecuritySection);
} // namespace WLANSecurity

struct WLANDevice {
    QString path; // the NetworkManager device; empty when found through sysfs alone
    QString interfaceName;
};

struct WLANLink {
    bool powerOn = false;
    std::optional<QString> ssid;
    QString bssid;
    int rssi = 0; // 0: not joined
    int noise = 0;
    double transmitRate = 0;
    QString countryCode;
    QString interfaceName;
    std::optional<WLANChannel> channel;
    int phyMode = 0;
    int security = WLANSecurity::unknown;
};

struct WLANScannedNetwork {
    std::optional<QString> ssid;
    std::optional<QString> bssid;
    int rssi = 0;
    int noise = 0;
    std::optional<WLANChannel> channel;
    QList<int> securities;
    bool supportsSecurity(int value) const { return securities.contains(value); }
};

struct WLANScan {
    bool ran = false;
    QString error; // the platform's description when the list could not be read
    QList<WLANScannedNetwork> networks;
};

// One remembered network: one NetworkManager connection of the Wi-Fi kind.
struct WLANProfile {
    QString path;
    QByteArray ssidBytes;
    std::optional<QString> ssid;
    int security = WLANSecurity::none;
    bool hidden = false; // NetworkManager's default when the profile does not say
    bool hasHiddenKey = false;
    std::optional<QDateTime> lastJoined;
    bool autoconnect = true;
    int priority = 0;
    qint64 timestamp = 0;
};

class WirelessClient {
public:
    struct ToolOutcome {
        int status = -1;
        QString out;
    };
    struct Options {
        // A connection opened with QDBusConnection::connectToBus under this name; empty: the system bus.
        QString busName;
        QString procRoot; // empty: Platform::procRoot()
        QString sysRoot;  // empty: Platform::sysRoot()
        // Runs iw with these arguments; empty: iw is not there.
        std::function<ToolOutcome(const QStringList&)> iw;
        std::function<qint64()> nowMs; // a steady clock; empty: the monotonic clock
        int scanWaitMs = 15000;
        // The longest one call waits, and the longest the calls sent together for a list of
        // objects (access points, profiles) wait in all.
        int callTimeoutMs = 2000;
    };
    explicit WirelessClient(Options options);
    ~WirelessClient();
    WirelessClient(const WirelessClient&) = delete;
    WirelessClient& operator=(const WirelessClient&) = delete;

    // The first Wi-Fi device, an active one first; nothing without Wi-Fi hardware.
    // `service`, when given, says whether NetworkManager answered; when it did not, the
    // kernel's list had to do.
    std::optional<WLANDevice> defaultInterface(NetworkService* service = nullptr) const;
    bool powerOn(const WLANDevice& device) const;
    WLANLink link(const WLANDevice& device) const;
    // Blocks while the radio scans (at most the scan wait), then reads every access point in one
    // call; a quit under way ends the wait.
    WLANScan scan(const WLANDevice& device) const;
    // The saved profiles; nothing when no configuration can be read (no NetworkManager).
    std::optional<QList<WLANProfile>> profiles() const;
    // Names of the networks joined by themselves, in preference order, one per line indented
    // by a tab under a header line; `status` 0 when the list could be read.
    QString preferredListing(const QString& interface, int* status) const;
    // Deletes the connections whose SSID bytes are still `ssid` when read again just before;
    // `done(true)` only when every one was deleted. Call and complete on the main thread.
    void removeProfiles(const QStringList& paths, const QByteArray& ssid,
                        std::function<void(bool)> done) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
