/*
 * Turns the printed text of iw and /proc/net/wireless into plain values. Each parser splits its
 * text into lines, trims them and matches labels, while the small helpers at the top pull out the
 * value after a label and its leading number. Survey and scan output comes in blocks, so those two
 * parsers carry state from a block's header line to the lines below it. Values that cannot be read
 * end up absent, empty or 0 instead of raising an error.
 */
#include "Platform/Tools/IwOutput.h"

#include "Platform/Tools/TextEscapes.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
// "label: value" with any run of spaces or tabs after the colon.
std::optional<QString> after(const QString& trimmedLine, const QString& label) {
    // No value means the line has another label; an empty string means the label is there with
    // nothing after it. Callers chain on that difference.
    if (!trimmedLine.startsWith(label)) return std::nullopt;
    return trimmedLine.mid(label.size()).trimmed();
}

// The first number of a text such as "-52.00 dBm" or "5180.0 MHz [in use]".
std::optional<double> leadingNumber(const QString& text) {
    // Anchored at the start, so a number further along is not picked up. A unit or note after the
    // number is ignored.
    static const QRegularExpression re(QStringLiteral("^[-+]?\\d+(\\.\\d+)?"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = m.captured(0).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> leadingInt(const QString& text) {
    const auto v = leadingNumber(text);
    if (!v) return std::nullopt;
    // Rounds to the nearest whole number, halves away from zero: "-52.60 dBm" gives -53.
    return int(std::lround(*v));
}

unsigned authBits(const QString& suites) {
    const QString s = suites.toUpper();
    unsigned bits = 0;
    // Tested before 802.1X because a Suite B name can contain that text as well. A list that holds
    // both sets suiteB alone.
    if (s.contains("SUITE-B"))
        bits |= Platform::Iw::suiteB;
    else if (s.contains("802.1X"))
        bits |= Platform::Iw::eap;
    if (s.contains("SAE")) bits |= Platform::Iw::sae;
    if (s.contains("OWE")) bits |= Platform::Iw::owe;
    if (s.contains("PSK")) bits |= Platform::Iw::psk;
    return bits;
}
} // namespace

int Platform::Iw::phyModeFromBitrate(const QString& bitrate) {
    if (bitrate.trimmed().isEmpty()) return 0;
    if (bitrate.contains("EHT-MCS")) return 0; // Wi-Fi 7 has no name in the link's table
    if (bitrate.contains("HE-MCS")) return 6;
    if (bitrate.contains("VHT-MCS")) return 5;
    // MCS must stand at the start or after a space, so "VHT-MCS 9" cannot match here. "65.0 MBit/s
    // MCS 7" does and gives 4.
    static const QRegularExpression ht(QStringLiteral("(^|\\s)MCS\\s+\\d"));
    if (ht.match(bitrate).hasMatch()) return 4;
    // A rate without any MCS is a legacy one: "54.0 MBit/s" gives 3. Text that does not begin with
    // a number gives 0.
    return leadingNumber(bitrate) ? 3 : 0;
}

int Platform::Iw::widthCode(const QString& widthText) {
    const QString t = widthText.trimmed();
    // Must come before the number is read, since leadingInt would stop at the plus sign, see 80
    // and give code 3.
    if (t.startsWith("80+80")) return 4; // two 80 MHz halves: 160 MHz of spectrum
    return widthCodeOfMHz(leadingInt(t).value_or(0));
}

int Platform::Iw::widthCodeOfMHz(int mhz) {
    switch (mhz) {
    case 20:
        return 1;
    case 40:
        return 2;
    case 80:
        return 3;
    case 160:
        return 4;
    default:
        return 0;
    }
}

Platform::Iw::Link Platform::Iw::parseLink(const QString& text) {
    Link l;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith("Connected to ")) {
            l.connected = true;
            // The prefix is 13 characters long; the address runs from there to the next space,
            // which drops a tail such as "(on wlan0)".
            l.bssid = line.mid(13).section(' ', 0, 0).toLower();
        } else if (auto v = after(line, "SSID:")) {
            l.ssid = Platform::unescapeHex(*v);
        } else if (auto v = after(line, "freq:")) {
            l.frequency = leadingInt(*v).value_or(0);
        } else if (auto v = after(line, "signal:")) {
            // Stays absent when no number can be read, so an unreadable signal is not mistaken for
            // 0 dBm.
            l.signal = leadingInt(*v);
        } else if (auto v = after(line, "tx bitrate:")) {
            l.txRate = leadingNumber(*v).value_or(0);
            l.phyMode = phyModeFromBitrate(*v);
        }
    }
    // Without a "Connected to" line the fields gathered so far are dropped, and the caller gets a
    // default Link.
    if (!l.connected) return {};
    return l;
}

int Platform::Iw::parseInfoWidth(const QString& text) {
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (!line.startsWith("channel ")) continue;
        const qsizetype at = line.indexOf("width:");
        // From "channel 36 (5180 MHz), width: 80 MHz, center1: 5210 MHz" this cuts " 80 MHz",
        // which gives code 3. A channel line without a width lets the search go on.
        if (at >= 0) return widthCode(line.mid(at + 6).section(',', 0, 0));
    }
    return 0;
}

std::optional<int> Platform::Iw::parseSurveyNoise(const QString& text, int frequency) {
    // Two candidates are kept: the noise of the block marked in use, and that of the block on the
    // wanted frequency. Within each, the first usable reading stays.
    std::optional<int> inUse, onFrequency;
    bool blockInUse = false;
    int blockFrequency = 0;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith("Survey data from")) {
            // Forget the previous block, or a noise line that comes before any frequency line
            // would be credited to the wrong channel.
            blockInUse = false;
            blockFrequency = 0;
        } else if (auto v = after(line, "frequency:")) {
            blockFrequency = leadingInt(*v).value_or(0);
            blockInUse = v->contains("[in use]");
        } else if (auto v = after(line, "noise:")) {
            const auto n = leadingInt(*v);
            // 0 and values of -256 or less count as no reading, so a later block can still supply
            // one.
            if (!n || *n == 0 || *n <= -256) continue;
            if (blockInUse && !inUse) inUse = n;
            if (frequency > 0 && blockFrequency == frequency && !onFrequency) onFrequency = n;
        }
    }
    // The channel in use wins whatever its frequency. With a frequency of 0 or less it is the only
    // possible source.
    return inUse ? inUse : onFrequency;
}

QString Platform::Iw::parseCountry(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^country\\s+([A-Z0-9]{2})\\s*:"));
    for (const QString& raw : text.split('\n')) {
        const auto m = re.match(raw.trimmed());
        if (!m.hasMatch()) continue;
        const QString code = m.captured(1);
        // The first country line settles the answer: a world domain there ends the search, even if
        // a later block names a country.
        if (code == "00" || code == "99") return {}; // the world domain, not a country
        return code;
    }
    return {};
}

QList<Platform::Iw::Bss> Platform::Iw::parseScanDump(const QString& text) {
    QList<Bss> out;
    // Points at the rsn or wpa field of the last list element while that security element is being
    // read, and is null otherwise.
    unsigned* section = nullptr;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        // Tests the untrimmed line, so only "BSS " in the first column opens an access point and
        // indented text cannot.
        if (raw.startsWith("BSS ")) {
            Bss b;
            QString addr = raw.mid(4).section(' ', 0, 0);
            // The address may be followed directly by a bracket, as in "aa:bb:cc:dd:ee:ff(on
            // wlan0)", so it is cut at the space and then at the bracket.
            addr = addr.section('(', 0, 0);
            b.bssid = addr.toLower();
            out.append(b);
            // Appending may move the list's elements, so a pointer into the previous entry must
            // not be kept.
            section = nullptr;
            continue;
        }
        if (out.isEmpty()) continue;
        Bss& b = out.last();
        // A new element at the first indent level ends the security element being read.
        if (raw.startsWith('\t') && !raw.startsWith("\t\t") && !raw.startsWith("\t *")) section = nullptr;
        if (auto v = after(line, "SSID:")) {
            const QString name = Platform::unescapeHex(*v);
            // An access point that hides its name prints an empty one; its ssid then stays absent.
            if (!name.isEmpty()) b.ssid = name;
        } else if (auto v = after(line, "freq:")) {
            b.frequency = leadingInt(*v).value_or(0);
        } else if (auto v = after(line, "signal:")) {
            b.signal = leadingInt(*v);
        } else if (auto v = after(line, "capability:")) {
            b.privacy = v->contains("Privacy");
        } else if (line.startsWith("RSN:")) {
            section = &b.rsn;
        } else if (line.startsWith("WPA:")) {
            section = &b.wpa;
        } else if (auto v = after(line, "* Authentication suites:")) {
            // Suites outside an RSN or WPA element are ignored. The bits are added, so several
            // suite lines in one element combine.
            if (section) *section |= authBits(*v);
        } else if (auto v = after(line, "* channel width:")) {
            // "1 (80 MHz)" in the VHT operation element; "0 (20 or 40 MHz)" says nothing.
            const qsizetype open = v->indexOf('(');
            if (open >= 0 && b.width == 0) b.width = widthCode(v->mid(open + 1));
        }
    }
    return out;
}

Platform::Iw::ProcLevels Platform::Iw::parseProcWireless(const QByteArray& text, const QString& interface) {
    ProcLevels p;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype colon = line.indexOf(':');
        // The whole name before the colon must match, so "wlan0" does not pick up "wlan01". Lines
        // without a colon are skipped.
        if (colon <= 0 || line.left(colon) != interface) continue;
        const QStringList f = line.mid(colon + 1).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        // The fields after the colon are status, link quality, level and noise. With "0000 54.
        // -56. -256" the level becomes -56 and the noise stays absent.
        if (f.size() < 4) return p;
        auto dbm = [](const QString& s) -> std::optional<int> {
            const auto v = leadingInt(s);
            // Readings above 0 are dropped too, so whatever is returned lies between -255 and -1.
            if (!v || *v == 0 || *v <= -256 || *v > 0) return std::nullopt;
            return v;
        };
        p.level = dbm(f[2]);
        p.noise = dbm(f[3]);
        return p;
    }
    return p;
}
