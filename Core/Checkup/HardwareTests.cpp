/*
 * Supplies the data and rules behind the hands-on hardware tests: test colors, the drawn keyboard,
 * pointer gestures, sound levels and tones, connected devices, and the texts and verdicts for
 * charger, battery, drive and cooling. Apart from the sysfs readers, which look into the file
 * system below a given root, the functions work on values handed to them. The keyboard functions
 * share one key table, so drawing, lookup and counting stay in step. Device names come from
 * profiler JSON or from sysfs, and both ways end in the same sorting and removal of duplicates. A
 * tone is set up once by makeTone, then renderTone fills buffer after buffer and keeps its
 * position in that Tone.
 */
#include "Core/Checkup/HardwareTests.h"

#include "Core/Base/Fmt.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace HardwareTests {

const QList<ColorPage>& colorPages() {
    static const QList<ColorPage> pages = {
        {QStringLiteral("Black — look for bright stuck pixels and backlight bleed at the edges"), "#000000"},
        {QStringLiteral("White — look for dark dead pixels, stains and uneven brightness"), "#ffffff"},
        {QStringLiteral("Red"), "#ff3b30"},
        {QStringLiteral("Green"), "#28cd41"},
        {QStringLiteral("Blue"), "#007aff"},
        {QStringLiteral("Gray — look for banding, spots and a yellow/pink tint"), "#808080"},
    };
    return pages;
}

// The index counts from zero and the text from one, so index 0 reads "1/6". The index is not
// checked against the number of pages.
QString hintText(int index) {
    return QStringLiteral("Click or press Space for the next color · Esc to finish · %1/%2")
        .arg(index + 1)
        .arg(colorPages().size());
}

namespace {
// The drawing's keys with the kernel's key code of each (input-event-codes.h).
struct LayoutKey {
    // This code identifies a key in the drawing and in the sets of pressed keys; the kernel code
    // serves only to translate incoming keycodes. Keys with the same label, such as the two Shift
    // keys, are told apart by it.
    quint16 code;
    const char* label;
    double width;
    quint16 kernel;
};
// Rows shorter than 14 keys are filled up with zeroed entries, and their null label is what marks
// them as empty. The code cannot do that, because 0 is the code of the A key.
const LayoutKey kRows[6][14] = {
    {{53, "Esc", 1.4, 1},
     {122, "F1", 1, 59},
     {120, "F2", 1, 60},
     {99, "F3", 1, 61},
     {118, "F4", 1, 62},
     {96, "F5", 1, 63},
     {97, "F6", 1, 64},
     {98, "F7", 1, 65},
     {100, "F8", 1, 66},
     {101, "F9", 1, 67},
     {109, "F10", 1, 68},
     {103, "F11", 1, 87},
     {111, "F12", 1, 88}},
    {{50, "`", 1, 41},
     {18, "1", 1, 2},
     {19, "2", 1, 3},
     {20, "3", 1, 4},
     {21, "4", 1, 5},
     {23, "5", 1, 6},
     {22, "6", 1, 7},
     {26, "7", 1, 8},
     {28, "8", 1, 9},
     {25, "9", 1, 10},
     {29, "0", 1, 11},
     {27, "-", 1, 12},
     {24, "=", 1, 13},
     {51, "Backspace", 2.0, 14}},
    {{48, "Tab", 1.6, 15},
     {12, "Q", 1, 16},
     {13, "W", 1, 17},
     {14, "E", 1, 18},
     {15, "R", 1, 19},
     {17, "T", 1, 20},
     {16, "Y", 1, 21},
     {32, "U", 1, 22},
     {34, "I", 1, 23},
     {31, "O", 1, 24},
     {35, "P", 1, 25},
     {33, "[", 1, 26},
     {30, "]", 1, 27},
     {42, "\\", 1, 43}},
    {{57, "Caps", 1.9, 58},
     {0, "A", 1, 30},
     {1, "S", 1, 31},
     {2, "D", 1, 32},
     {3, "F", 1, 33},
     {5, "G", 1, 34},
     {4, "H", 1, 35},
     {38, "J", 1, 36},
     {40, "K", 1, 37},
     {37, "L", 1, 38},
     {41, ";", 1, 39},
     {39, "'", 1, 40},
     {36, "Enter", 1.9, 28}},
    {{56, "Shift", 2.4, 42},
     {6, "Z", 1, 44},
     {7, "X", 1, 45},
     {8, "C", 1, 46},
     {9, "V", 1, 47},
     {11, "B", 1, 48},
     {45, "N", 1, 49},
     {46, "M", 1, 50},
     {43, ",", 1, 51},
     {47, ".", 1, 52},
     {44, "/", 1, 53},
     {60, "Shift", 2.4, 54}},
    // The bottom row of this machine's keyboards: the keys left and right of the space bar as
    // the kernel reports them.
    {{59, "Ctrl", 1.2, 29},
     {55, "Super", 1, 125},
     {58, "Alt", 1, 56},
     {49, "Space", 5.0, 57},
     {61, "Alt", 1, 100},
     {110, "Menu", 1, 127},
     {62, "Ctrl", 1.2, 97},
     {123, "←", 1, 105},
     {126, "↑", 1, 103},
     {125, "↓", 1, 108},
     {124, "→", 1, 106}},
};
// An X keycode is the kernel's code plus 8.
constexpr quint32 kXOffset = 8;

// Visits the keys row by row in drawing order and skips the empty entries. It cannot be stopped
// early, which is why callers collect their answer in a variable outside the lambda.
template <typename F> void eachKey(F f) {
    for (const auto& row : kRows)
        for (const LayoutKey& k : row)
            if (k.label) f(k);
}
} // namespace

// Built on the first call and kept, so the returned reference stays valid. The rows stay separate
// for the drawing, and the kernel code is left behind.
const QList<QList<Key>>& keyboardRows() {
    static const QList<QList<Key>> rows = [] {
        QList<QList<Key>> out;
        for (const auto& row : kRows) {
            QList<Key> keys;
            // Labels are read as UTF-8 because the arrow keys are not ASCII.
            for (const LayoutKey& k : row)
                if (k.label) keys.append({k.code, QString::fromUtf8(k.label), k.width});
            out.append(keys);
        }
        return out;
    }();
    return rows;
}

QList<quint16> allCodes() {
    QList<quint16> codes;
    eachKey([&](const LayoutKey& k) { codes.append(k.code); });
    return codes;
}

// Keycode 38 is kernel code 30, the A key, and gives code 0. Callers must therefore test whether a
// value is present, not whether it is nonzero. A key that is not in the drawing gives nullopt.
std::optional<quint16> codeForKeycode(quint32 xKeycode) {
    std::optional<quint16> found;
    eachKey([&](const LayoutKey& k) {
        if (k.kernel + kXOffset == xKeycode) found = k.code;
    });
    return found;
}

// The key with kMenuCode may stay unpressed. keyCountText makes no such exception, so a complete
// test can still show a count below the total.
bool keyboardComplete(const QSet<quint16>& pressed) {
    bool all = true;
    eachKey([&](const LayoutKey& k) {
        if (k.code != kMenuCode && !pressed.contains(k.code)) all = false;
    });
    return all;
}

QString keyCountText(const QSet<quint16>& pressed) {
    if (pressed.isEmpty()) return QStringLiteral("No keys pressed yet");
    // Counting goes through the drawing's codes, not the size of the set, so a pressed code
    // outside the drawing cannot raise the number. With all 77 keys drawn and 20 of them pressed
    // the text is "20 of 77 keys work".
    const QList<quint16> codes = allCodes();
    const auto lit =
        std::count_if(codes.begin(), codes.end(), [&](quint16 c) { return pressed.contains(c); });
    return QStringLiteral("%1 of %2 keys work").arg(lit).arg(codes.size());
}

// padComplete compares these names as text with the gestures seen, so they must stay equal to what
// clickName and scrollName return.
const QStringList& padTargets() {
    static const QStringList targets = {"Click",     "Double-click", "Right-click", "Drag",
                                        "Scroll up", "Scroll down",  "Pinch"};
    return targets;
}

QString clickName(int clickCount) {
    return clickCount >= 2 ? QStringLiteral("Double-click") : QStringLiteral("Click");
}

QString scrollName(double dx, double dy) {
    // Vertical movement must be strictly larger to win: dx 2 and dy -5 is "Scroll down", while dx
    // 3 and dy 3 is sideways. Sideways is not among the pad targets, so it does not help to
    // complete the test. No movement gives an empty name.
    if (std::abs(dy) > std::abs(dx))
        return dy > 0 ? QStringLiteral("Scroll up") : QStringLiteral("Scroll down");
    if (dx != 0) return QStringLiteral("Scroll sideways");
    return {};
}

bool padComplete(const QSet<QString>& seen) {
    return std::all_of(padTargets().begin(), padTargets().end(),
                       [&](const QString& t) { return seen.contains(t); });
}

// Maps loudness from -60 to 0 dB onto 0 to 1. A constant amplitude of 0.1 is -20 dB and gives
// about 0.67. The stride is the distance between two frames, so with interleaved channels only the
// first one is measured.
float bufferLevel(const float* samples, qsizetype frames, int stride) {
    double sum = 0;
    for (qsizetype i = 0; i < frames; ++i) {
        const double s = samples[i * stride];
        sum += s * s;
    }
    // Zero frames divide by 1 instead of 0, and the floor of 0.00001 in the next step keeps log10
    // away from zero; silence becomes -100 dB and is clamped to level 0.
    const double rms = std::sqrt(sum / double(std::max<qsizetype>(frames, 1)));
    const double db = 20 * std::log10(std::max(rms, 0.00001));
    return float(std::clamp((db + 60) / 60, 0.0, 1.0));
}

// Each new reading counts 40 percent, which calms the meter: from 0 with a steady level of 1 it
// goes 0.4, 0.64, 0.784.
float smoothLevel(float previous, float fresh) {
    return 0.4f * fresh + 0.6f * previous;
}

constexpr double kTwoPi = 6.283185307179586;

Tone makeTone(double frequency, double sampleRate, double pan) {
    Tone t;
    // The step is the angle gained per frame: 480 Hz at 48000 frames per second takes 100 frames
    // for one full wave. The sample rate must not be zero.
    t.step = frequency * kTwoPi / sampleRate;
    // Panning only turns down the far side: 0 leaves both at full level, 0.5 gives left 0.5 and
    // right 1, and -1 silences the right.
    pan = std::clamp(pan, -1.0, 1.0);
    t.left = float(std::min(1.0, 1 - pan));
    t.right = float(std::min(1.0, 1 + pan));
    return t;
}

// Writes interleaved left and right samples, so out needs room for twice as many floats as frames.
// The phase stays in the tone between calls, and the next buffer continues the wave without a jump
// that would be heard as a click.
void renderTone(Tone& tone, float* out, qsizetype frames) {
    for (qsizetype i = 0; i < frames; ++i) {
        const float s = float(std::sin(tone.phase)) * 0.25f;
        tone.phase += tone.step;
        // Wrapping keeps the phase small, so the sine does not lose precision over a long tone.
        // One subtraction is enough as long as the frequency does not exceed the sample rate.
        if (tone.phase > kTwoPi) tone.phase -= kTwoPi;
        out[2 * i] = s * tone.left;
        out[2 * i + 1] = s * tone.right;
    }
}

namespace {
// Entries at depth 0 are dropped whatever their name. "bus" and "root hub" are matched in any
// letter case, the other patterns exactly as written.
bool leftOut(const QString& name, int depth) {
    const QString lower = name.toLower();
    return depth == 0 || name.isEmpty() || lower.contains("bus") || lower.contains("root hub") ||
           name.startsWith("thunderbolt_") || name.contains("Apple Internal") || name.contains("Touch Bar") ||
           name.contains("T2") || name.contains("Headset");
}

// A name that is left out does not end the descent: its nested items are still visited one level
// deeper, so a device behind a skipped bus is listed.
void walk(const QJsonValue& value, int depth, QStringList& out) {
    if (!value.isArray()) return;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isObject()) continue;
        const QJsonObject o = entry.toObject();
        const QString name = o.value("_name").toString();
        if (!leftOut(name, depth)) out.append(name);
        walk(o.value("_items"), depth + 1, out);
    }
}

// Sorting has to come first, because std::unique removes only neighboring duplicates. Two devices
// with the same name become one entry.
QStringList sortedUnique(QStringList names) {
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString readLine(const QString& path) {
    return Platform::readLine(path).trimmed();
}
} // namespace

QStringList profilerDevices(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return {};
    QStringList out;
    // A section missing from the JSON gives an undefined value, which walk ignores, so one list of
    // keys serves outputs that carry only some of them.
    for (const char* key : {"SPUSBDataType", "SPUSBHostDataType", "SPThunderboltDataType"})
        walk(doc.object().value(key), 0, out);
    return sortedUnique(out);
}

int profilerReceptacles(const QByteArray& text) {
    return int(text.count("Receptacle:"));
}

QStringList sysfsDevices(const QString& sysRoot) {
    QStringList out;
    const QString usb = sysRoot + "/bus/usb/devices";
    for (const QString& dev : QDir(usb).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Root hubs are "usbN"; interfaces carry a colon.
        if (dev.startsWith("usb") || dev.contains(':')) continue;
        const QString base = usb + '/' + dev;
        // Class 09 is the USB class of hubs, and "fixed" marks a device that cannot be unplugged;
        // neither shows whether a port works.
        if (readLine(base + "/bDeviceClass") == "09" || readLine(base + "/removable") == "fixed") continue;
        QString name = readLine(base + "/product");
        // Without a product name the maker and product id stand in, or whichever of them exists.
        // If both are empty, trimming leaves nothing and the device is not listed.
        if (name.isEmpty()) {
            const QString maker = readLine(base + "/manufacturer");
            const QString product = readLine(base + "/idProduct");
            name = (maker + ' ' + product).trimmed();
        }
        if (!name.isEmpty()) out.append(name);
    }
    const QString tb = sysRoot + "/bus/thunderbolt/devices";
    for (const QString& dev : QDir(tb).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = readLine(tb + '/' + dev + "/device_name");
        if (!name.isEmpty()) out.append(name);
    }
    return sortedUnique(out);
}

int sysfsTypecPorts(const QString& sysRoot) {
    const QStringList ports =
        QDir(sysRoot + "/class/typec").entryList({"port*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
    // The same directory holds entries for what is attached, such as "port0-partner". With port0,
    // port0-partner and port1 the dash test leaves 2 ports.
    return int(std::count_if(ports.begin(), ports.end(), [](const QString& p) { return !p.contains('-'); }));
}

QString portsInstructions(int ports) {
    QString text =
        QStringLiteral("Plug a USB stick, phone or hub into each port one at a time, then press Refresh. "
                       "It should appear below every time.");
    if (ports >= 1)
        text += QStringLiteral(" This computer has %1 Thunderbolt/USB-C port%2.")
                    .arg(ports)
                    .arg(ports == 1 ? "" : "s");
    return text;
}

// These names are the keys under which progress looks up verdicts, so a renamed test no longer
// finds a verdict stored under its old name.
const QStringList& testNames() {
    static const QStringList names = {"Display",    "Keyboard", "Trackpad", "Speakers",
                                      "Microphone", "Camera",   "Ports",    "Charger"};
    return names;
}

Progress progress(const QMap<QString, bool>& verdicts) {
    Progress p;
    // Walking the known tests instead of the verdicts ignores foreign names and lists failures in
    // test order. Display passed, Camera failed and an unknown name failed give 2 done and Camera
    // as the only failure.
    for (const QString& name : testNames()) {
        const auto it = verdicts.find(name);
        if (it == verdicts.end()) continue;
        ++p.done;
        if (!it.value()) p.failed.append(name);
    }
    return p;
}

ChargerState chargerState(const Charger& c) {
    // Presence is tested first, so without a battery the plugged state is not considered.
    if (!c.present) return ChargerState::noBattery;
    return c.pluggedIn ? ChargerState::plugged : ChargerState::onBattery;
}

QString chargerText(const Charger& c) {
    switch (chargerState(c)) {
    case ChargerState::noBattery:
        return QStringLiteral("No battery on this computer.");
    case ChargerState::onBattery:
        return QStringLiteral("Running on battery — plug the charger in now.");
    case ChargerState::plugged:
        break;
    }
    QString text = QStringLiteral("Charger detected");
    if (c.adapterWatts >= 1) text += QStringLiteral(": %1 W").arg(c.adapterWatts);
    text += QStringLiteral(" · ");
    if (c.charging) {
        // A gauge reading of 0 counts as no reading, and voltage times amperage takes its place:
        // 20 V at 3 A reads "60 W". The text shows the size without the sign.
        const double watts = c.gaugeWatts == 0 ? c.voltage * c.amperage : c.gaugeWatts;
        text += QStringLiteral("charging at %1 W").arg(QString::asprintf("%.0f", std::abs(watts)));
    } else if (c.full) {
        text += QStringLiteral("fully charged");
    } else {
        text += QStringLiteral("not charging");
    }
    return text;
}

std::optional<Cell> batteryCell(bool present, int maxCapacity, int designCapacity, int cycles) {
    if (!present) return std::nullopt;
    // Without a design capacity the wear cannot be measured; it is not a worn battery.
    if (designCapacity <= 0) return Cell{"Battery", QStringLiteral("— · %1 cycles").arg(cycles), "info"};
    // A battery may hold more than its design capacity, so the share is capped at 1. 4000 of 5000
    // is 0.8 and still passes; 3950 is 0.79 and warns.
    const double h = std::min(1.0, double(maxCapacity) / designCapacity);
    return Cell{"Battery", QStringLiteral("%1 capacity · %2 cycles").arg(Fmt::percentDown(h)).arg(cycles),
                h >= 0.8 ? "pass" : "warn"};
}

Cell ssdCell(int percentageUsed, double mediaErrors) {
    // Drives may report more than 100 percent used, so the remaining life is held at 0. The
    // warning starts at 70 percent used, which is 30 percent life, or with a single media error.
    const QString life = Fmt::percent(std::max(0.0, 1 - percentageUsed / 100.0), 0);
    const bool bad = percentageUsed >= 70 || mediaErrors != 0;
    return {"SSD", QStringLiteral("%1 life · %2 errors").arg(life).arg(qint64(mediaErrors)),
            bad ? "warn" : "pass"};
}

// The limit is a fixed 90 °C whatever the load, unlike the CPU item of the thermals step.
Cell temperatureCell(double celsius) {
    return {"Temperature", Fmt::temp(celsius, 0) + " CPU", celsius >= 90 ? "warn" : "pass"};
}

// Fans are only listed, not judged: the verdict is a pass even for a stopped fan or an empty list.
// Speeds lose their fraction, so 1200.9 reads "1200 rpm".
Cell fansCell(const QList<double>& rpms) {
    QStringList parts;
    for (double r : rpms)
        parts.append(QStringLiteral("%1 rpm").arg(qint64(r)));
    return {"Fans", parts.join(" · "), "pass"};
}

const QStringList& automaticTitles() {
    static const QStringList titles = {"Activation Lock (Find My)", "Company management (MDM)",
                                       "Kernel panics (last 90 days)", "User accounts"};
    return titles;
}

} // namespace HardwareTests
