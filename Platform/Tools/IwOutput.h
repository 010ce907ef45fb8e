#pragma once
// Readers of what the wireless tool `iw` and /proc/net/wireless print. The tool's wording
// changes between releases, so every reader goes by labels and skips lines it does not know.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace Platform::Iw {

// PHY mode numbers as the link reader expects them: 3 legacy a/b/g, 4 n, 5 ac, 6 ax, 0 unknown.
int phyModeFromBitrate(const QString& bitrate);
// Channel width codes: 1 = 20, 2 = 40, 3 = 80, 4 = 160 MHz, 0 unknown.
int widthCode(const QString& widthText);
int widthCodeOfMHz(int mhz);

struct Link {
    bool connected = false;
    QString bssid; // lower case
    std::optional<QString> ssid;
    int frequency = 0;         // MHz
    std::optional<int> signal; // dBm
    double txRate = 0;         // Mbit/s
    int phyMode = 0;
};
Link parseLink(const QString& text);                                     // iw dev IF link
int parseInfoWidth(const QString& text);                                 // iw dev IF info: the width code
std::optional<int> parseSurveyNoise(const QString& text, int frequency); // iw dev IF survey dump
QString parseCountry(const QString& text); // iw reg get: two letters, empty for the world domain

// Key-management families of an access point's security element.
enum Auth : unsigned { psk = 1, sae = 2, eap = 4, suiteB = 8, owe = 16 };
struct Bss {
    QString bssid; // lower case
    std::optional<QString> ssid;
    int frequency = 0;
    std::optional<int> signal;
    int width = 0;
    bool privacy = false;
    unsigned rsn = 0; // Auth bits of the RSN element
    unsigned wpa = 0; // Auth bits of the WPA element
};
QList<Bss> parseScanDump(const QString& text); // iw dev IF scan dump

// One interface's line of /proc/net/wireless: level and noise in dBm, each absent when the
// driver reports none (0, or the −256 some drivers write).
struct ProcLevels {
    std::optional<int> level;
    std::optional<int> noise;
};
ProcLevels parseProcWireless(const QByteArray& text, const QString& interface);

} // namespace Platform::Iw
