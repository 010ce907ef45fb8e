#include "Core/WiFi/WiFiPageText.h"

#include "Core/Base/Fmt.h"
#include "Platform/Desktop/LocationManager.h"

#include <algorithm>
#include <cmath>

namespace WiFiPageText {

namespace {
const QString kDash = QStringLiteral("—");
QString num(int v) {
    return QString::number(v);
}
QString mbps(double rate) {
    return num(int(std::trunc(rate))) + " Mbps";
}
} // namespace

QString connectionName(const WiFiInfo& wifi, int locationStatus) {
    // Short, for the card's large line; the advice under it says it in full.
    if (!wifi.available && wifi.service == Platform::NetworkService::silent)
        return QStringLiteral("Service not answering");
    if (!wifi.available && wifi.service == Platform::NetworkService::unreachable)
        return QStringLiteral("Service out of reach");
    if (!wifi.available) return QStringLiteral("No Wi-Fi hardware");
    if (!wifi.poweredOn) return QStringLiteral("Wi-Fi is switched off");
    if (wifi.ssid) return *wifi.ssid;
    if (wifi.rssi == 0) return QStringLiteral("Not connected");
    if (locationStatus == Platform::LocationManager::kAuthorizedAlways)
        return QStringLiteral("Network name hidden");
    return QStringLiteral("Connected, name hidden by the system");
}

QString signalLine(const WiFiInfo& wifi) {
    if (wifi.rssi == 0) return {};
    QString line = wifi.quality().label + " signal · " + num(wifi.rssi) + " dBm";
    // Most drivers never measure noise; a distance to an unknown floor says nothing.
    if (wifi.noise != 0) line += " · " + num(wifi.rssi - wifi.noise) + " dB above the noise";
    return line;
}

bool showsSettingsButton(const WiFiInfo& wifi) {
    return wifi.available && wifi.poweredOn && wifi.rssi == 0;
}

QList<Row> detailRows(const WiFiInfo& wifi) {
    const auto orDash = [](const QString& s) { return s.isEmpty() ? kDash : s; };
    const bool insecure = wifi.security.contains("insecure") || wifi.security.contains("Open");
    return {
        {"Band", wifi.band.isEmpty() ? kDash : wifi.band + " · channel " + num(wifi.channel), "primary"},
        {"Channel width", orDash(wifi.width), "primary"},
        {"Standard", orDash(wifi.phyMode), "primary"},
        {"Link speed", wifi.txRate > 0 ? mbps(wifi.txRate) : kDash, wifi.txRate > 0 ? "network" : "primary"},
        {"Security", orDash(wifi.security), insecure ? "bad" : "primary"},
        {"Noise",
         wifi.noise != 0 ? num(wifi.noise) + " dBm (SNR " + num(wifi.rssi - wifi.noise) + " dB)" : kDash,
         "primary"},
        {"Interface", wifi.interface, "primary"},
    };
}

QList<Row> signalMetrics(const WiFiInfo& wifi) {
    const bool snrKnown = wifi.rssi != 0 && wifi.noise != 0;
    const int d = wifi.rssi - wifi.noise;
    return {
        {"Signal", wifi.rssi != 0 ? num(wifi.rssi) + " dBm" : kDash, "network"},
        {"Noise", wifi.noise != 0 ? num(wifi.noise) + " dBm" : kDash, "secondary"},
        {"Signal-to-noise", snrKnown && d != 0 ? num(d) + " dB" : kDash,
         snrKnown && d >= 25 ? "good" : "warn"},
        {"Link speed", wifi.txRate > 0 ? mbps(wifi.txRate) : kDash, "disk"},
    };
}

QList<SavedNetwork> filteredSaved(const QList<SavedNetwork>& saved, const QString& search) {
    qsizetype from = 0, to = search.size();
    const auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
    while (from < to && blank(search[from]))
        ++from;
    while (to > from && blank(search[to - 1]))
        --to;
    const QString needle = search.mid(from, to - from).toLower();
    if (needle.isEmpty()) return saved;
    QList<SavedNetwork> out;
    for (const SavedNetwork& n : saved)
        if (n.ssid.toLower().contains(needle)) out.append(n);
    return out;
}

QString savedTitle(int count) {
    return "Saved networks (" + num(count) + ")";
}

QString savedEmptyText(bool loading, const QString& search, Platform::NetworkService service) {
    if (loading) return QStringLiteral("Asking the system for the list it keeps…");
    // An unanswered question tells nothing about what is saved.
    if (service != Platform::NetworkService::answered)
        return WiFiNames::unavailable(service, QStringLiteral("so the saved networks are not known"));
    if (!search.isEmpty()) return "No saved network matches “" + search + "”.";
    return QStringLiteral("This computer has no saved Wi-Fi networks.");
}

QString forgetTitle(const QString& ssid) {
    return "Forget “" + ssid + "”?";
}

QString forgottenNotice(const QString& ssid) {
    return "“" + ssid + "” is no longer a saved network on this computer.";
}

QString refusedNotice(const QString& ssid) {
    return "The system didn't remove “" + ssid +
           "” — nothing was changed. If you cancelled the password prompt, nothing happened at all.";
}

QString responsiveness(double rpm) {
    const QString level = rpm >= 1000 ? "High" : rpm >= 200 ? "Medium" : "Low";
    return level + " (" + QString::number(qint64(std::trunc(rpm))) + " RPM)";
}

QString latency(double ms) {
    if (!(ms > 0)) return {};
    return QString::number(qint64(std::trunc(ms))) + " ms";
}

QString plural(int n, const QString& word) {
    return num(n) + " " + Fmt::noun(n, word);
}

QString scanHeader(const WiFiScan::Result& scan, const QDateTime& now) {
    // A scan that ended in its error found nothing, not "0 networks".
    if (!scan.date || scan.error) return {};
    return "Scanned " + Fmt::ago(*scan.date, now) + " · " + plural(int(scan.networks.size()), "network") +
           " found";
}

QString nearbyChannel(const NearbyNetwork& network) {
    if (network.channel < 1) return kDash;
    return "ch " + num(network.channel) + " · " + network.band;
}

QStringList bandsToChart(const QList<NearbyNetwork>& networks, const WiFiInfo& wifi) {
    QStringList out;
    for (const char* band : {"2.4 GHz", "5 GHz", "6 GHz"}) {
        const QString b = QString::fromLatin1(band);
        if (std::any_of(networks.begin(), networks.end(),
                        [&](const NearbyNetwork& n) { return n.band == b; }))
            out.append(b);
    }
    if (wifi.channel > 0 && !wifi.band.isEmpty() && !out.contains(wifi.band)) out.prepend(wifi.band);
    return out;
}

BandDomain bandDomain(const QList<ChannelLoad>& loads) {
    BandDomain d;
    d.first = loads.isEmpty() ? 1 : loads.first().channel;
    d.last = loads.isEmpty() ? 13 : loads.last().channel;
    const int pad = d.last - d.first <= 16 ? 1 : 8;
    d.lower = d.first - pad;
    d.upper = d.last + pad;
    return d;
}

QString bandCaption(const BandDomain& domain, bool hasSuggestion) {
    QString s = domain.first == domain.last ? "Channel " + num(domain.first)
                                            : "Channels " + num(domain.first) + "–" + num(domain.last);
    s += " · your channel is teal";
    if (hasSuggestion) s += " · green marks the quietest one";
    return s;
}

QString levelColor(ChannelAdvice::Level level) {
    switch (level) {
    case ChannelAdvice::Level::good:
        return "good";
    case ChannelAdvice::Level::fair:
        return "warn";
    case ChannelAdvice::Level::poor:
        return "bad";
    case ChannelAdvice::Level::unknown:
        break;
    }
    return "secondary";
}

double barWidth(double chartWidth, int lower, int upper) {
    if (!(chartWidth > 0)) return 4;
    const int n = upper - lower + 1;
    return std::clamp(chartWidth / std::max(n, 1) * 0.7, 2.0, 14.0);
}

QString barColor(const ChannelLoad& load, int currentChannel, std::optional<int> suggestion) {
    if (load.channel == currentChannel) return "network";
    if (suggestion && *suggestion == load.channel) return "good";
    return load.count > 0 ? "busy" : "empty";
}

QString congestionTipTitle(const ChannelLoad& load) {
    return "Channel " + num(load.channel) + " · " + load.band;
}

QString congestionTipValue(const ChannelLoad& load) {
    return load.count == 0 ? QStringLiteral("Empty") : plural(load.count, "network");
}

QString congestionTipSecondary(const ChannelLoad& load) {
    if (load.count == 0) return {};
    // −70 dBm is where the signal chart draws its weak line; below it a neighbour barely
    // competes for airtime.
    if (load.strong < 0 && load.strong >= -70) return "Strongest " + num(load.strong) + " dBm";
    return QStringLiteral("All weak");
}

double strengthFraction(int rssi) {
    return std::clamp((rssi + 100) / 60.0, 0.04, 1.0);
}

QString strengthColor(int rssi) {
    if (rssi >= -60) return "good";
    if (rssi >= -70) return "warn";
    return "bad";
}

double historyFloor(const QList<WiFiSignalHistory::Sample>& samples) {
    std::optional<int> low;
    for (const WiFiSignalHistory::Sample& s : samples) {
        const int v = s.noise != 0 ? std::min(s.rssi, s.noise) : s.rssi;
        low = low ? std::min(*low, v) : v;
    }
    return std::min(low ? *low - 5.0 : -105.0, -95.0);
}

QList<QList<LineSample>> signalRuns(const QList<WiFiSignalHistory::Sample>& samples) {
    QList<LineSample> line;
    for (const WiFiSignalHistory::Sample& s : samples)
        line.append({s.date, double(s.rssi), std::nullopt});
    return ChartRuns::split(line, 30);
}

QList<QList<LineSample>> noiseRuns(const QList<WiFiSignalHistory::Sample>& samples) {
    // Unmeasured samples cut the line like a gap does, then their runs are dropped.
    QList<LineSample> line;
    for (const WiFiSignalHistory::Sample& s : samples)
        line.append({s.date, double(s.noise), std::nullopt});
    const auto measured = [](const LineSample& s) -> std::optional<QString> {
        return s.value != 0 ? QStringLiteral("measured") : QString();
    };
    QList<QList<LineSample>> out;
    for (QList<LineSample>& run : ChartRuns::split(line, 30, measured))
        if (run.first().value != 0) out.append(std::move(run));
    return out;
}

QString historyTipValue(const WiFiSignalHistory::Sample& s) {
    return num(s.rssi) + " dBm signal";
}

QString historyTipSecondary(const WiFiSignalHistory::Sample& s) {
    if (s.noise == 0) return QStringLiteral("Noise —");
    return "Noise " + num(s.noise) + " dBm · " + num(s.rssi - s.noise) + " dB above the noise";
}

} // namespace WiFiPageText
