/*
 * Builds a plain-text report of what the Wi-Fi classes currently see, one section after another,
 * and returns it as a single string. One connection reading and one wireless client are taken at
 * the start and passed on to the later sections, so the saved list, the scan and the channel
 * advice all work from the same state. The sources argument can replace the reader, the settings
 * and the two QR functions. A source with nothing to give shows up as a zero, a dash or a
 * placeholder, and the report carries on.
 */
#include "Core/WiFi/WiFiDebug.h"

#include "Core/Base/Fmt.h"
#include "Core/WiFi/ChannelAdvice.h"
#include "Core/WiFi/WiFiQR.h"
#include "Core/WiFi/WiFiReader.h"
#include "Core/WiFi/WiFiSavedList.h"
#include "Core/WiFi/WiFiScan.h"

#include <QStringList>
#include <algorithm>

namespace {
QString yes(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

QString WiFiDebug::dump(const Sources& src) {
    const WiFiReader& reader = src.reader ? *src.reader : WiFiReader::shared();
    const Platform::WirelessClient& client = reader.client();
    QStringList lines;
    lines << QStringLiteral("--- Rurodida Wi-Fi debug ---");
    const WiFiInfo w = reader.read();
    const QString i = reader.interfaceName(w);
    lines << "interface: " + w.interface + " powered: " + yes(w.poweredOn) +
                 " ssid: " + w.ssid.value_or(QStringLiteral("<hidden>")) +
                 " rssi: " + QString::number(w.rssi) + " channel: " + QString::number(w.channel) + " " +
                 w.band + " " + w.width + " phy: " + w.phyMode + " security: " + w.security;
    // The raw status is printed beside the flag, because allowed=false covers every value but one.
    const int status = reader.location().authorizationStatus();
    lines << "location: allowed=" + yes(status == Platform::LocationManager::kAuthorizedAlways) +
                 " status=" + QString::number(status);

    QList<Platform::WLANProfile> profiles;
    // Profiles are asked for only when there is a default interface; without one, or when the call
    // returns nothing, the count reads 0.
    if (client.defaultInterface()) profiles = client.profiles().value_or(QList<Platform::WLANProfile>());
    lines << "NetworkManager profiles: " + QString::number(profiles.size());
    // The line above has the full count; just the first five are listed. The timestamp appears as
    // present or not, without its value.
    for (qsizetype k = 0; k < std::min<qsizetype>(5, profiles.size()); ++k) {
        const Platform::WLANProfile& p = profiles[k];
        lines << "  profile ssid=" + p.ssid.value_or(QStringLiteral("<nil>")) +
                     " security=" + WiFiNames::security(p.security) + " hiddenKey=" + yes(p.hasHiddenKey) +
                     " timestampKey=" + yes(p.timestamp > 0);
    }

    // Shown as it is if the call leaves the status unset.
    int listStatus = -1;
    const QString listing = client.preferredListing(i, &listStatus);
    // Entries are recognised by their indent, so a heading at the margin is left out: a heading
    // and two tabbed names count as 2.
    int indented = 0;
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith('\t') || line.startsWith(' ')) ++indented;
    lines << "NetworkManager preferred: " + QString::number(indented) + " (status " +
                 QString::number(listStatus) + ")";

    const QList<SavedNetwork> saved = WiFiSavedList::read(i, w.ssid, &client, src.settings);
    // Returns text so that each tally can be joined straight into the line below.
    auto count = [&](auto pred) { return QString::number(std::count_if(saved.begin(), saved.end(), pred)); };
    // withHiddenFlag counts the networks whose flag is known, including those where it is false.
    lines << "saved networks: " + QString::number(saved.size()) +
                 " autoJoin=" + count([](const SavedNetwork& n) { return n.autoJoin; }) +
                 " withSecurity=" + count([](const SavedNetwork& n) { return !n.security.isEmpty(); }) +
                 " withHiddenFlag=" + count([](const SavedNetwork& n) { return n.hidden.has_value(); }) +
                 " withLastJoin=" + count([](const SavedNetwork& n) { return n.lastJoined.has_value(); });
    for (qsizetype k = 0; k < std::min<qsizetype>(4, saved.size()); ++k) {
        const SavedNetwork& n = saved[k];
        // Three states: a dash means the flag is unknown, which differs from a known "no".
        const QString hidden = !n.hidden   ? QStringLiteral("-")
                               : *n.hidden ? QStringLiteral("yes")
                                           : QStringLiteral("no");
        lines << "  " + n.ssid + " | " + (n.security.isEmpty() ? QStringLiteral("-") : n.security) +
                     " | autoJoin=" + yes(n.autoJoin) + " hidden=" + hidden +
                     " lastJoined=" + (n.lastJoined ? Fmt::ago(*n.lastJoined) : QStringLiteral("-"));
    }

    const WiFiScan::Result scan = WiFiScan::run(&client);
    lines << "scan: " + QString::number(scan.networks.size()) +
                 " networks namesVisible=" + yes(scan.namesVisible) +
                 " error=" + scan.error.value_or(QStringLiteral("-"));
    for (qsizetype k = 0; k < std::min<qsizetype>(5, scan.networks.size()); ++k) {
        const NearbyNetwork& n = scan.networks[k];
        // A missing name and an empty one are shown alike.
        const QString name = n.ssid && !n.ssid->isEmpty() ? *n.ssid : QStringLiteral("Hidden network");
        lines << "  " + name + " ch" + QString::number(n.channel) + " " + n.band +
                     " rssi=" + QString::number(n.rssi) + " " + n.security;
    }
    // Uses the whole scan, not just the five networks printed above.
    const ChannelAdvice::Advice a = ChannelAdvice::analyse(scan.networks, w);
    lines << "advice[" + ChannelAdvice::levelName(a.level) + "]: " + a.headline + " — " + a.detail +
                 " suggestion=" + (a.suggestion ? QString::number(*a.suggestion) : QStringLiteral("-"));

    // Both QR lines go through here, so a replacement function is exercised by the sample and the
    // escape check alike.
    auto payload = [&](const QString& ssid, const QString& password) {
        const QString security = QStringLiteral("WPA2 Personal");
        return src.qrPayload ? src.qrPayload(ssid, password, security, false)
                             : WiFiQR::payload(ssid, password, security, false);
    };
    // Fixed text, so the report needs no real network's password.
    const QString sample = payload(QStringLiteral("Sample Network"), QStringLiteral("green-kite-muffin-x"));
    lines << "qr sample: " + sample;
    // The name brings the semicolon, and the password the colon, comma, backslash and quote, so
    // each escape named in the label has a character that calls for it.
    lines << "qr escape check (want \\; \\, \\: \\\\ \\\"): " +
                 payload(QString::fromUtf8("Café;Wi-Fi"), QStringLiteral("ab:c,d\\\""));
    // Tries the plain sample from above and reports only whether an image came out; the image
    // itself is dropped.
    lines << "qr image: " +
                 QString((src.qrImage ? src.qrImage(sample) : WiFiQR::image(sample, 12, 4).has_value())
                             ? "generated"
                             : "FAILED");
    lines << QStringLiteral("--- end ---");
    return lines.join('\n');
}
