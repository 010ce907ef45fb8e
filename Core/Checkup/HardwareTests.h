#pragma once
// The hands-on hardware tests' own rules, apart from the devices they drive: the colour pages,
// the keyboard drawing and which keys complete it, the trackpad's event names, the microphone's
// level, the test tone's samples, the port list and the inspection screen's summaries.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace HardwareTests {

struct ColorPage {
    QString label;
    QString color; // "#rrggbb"
};
const QList<ColorPage>& colorPages();
// The hint under the label of page `index` (from 0).
QString hintText(int index);

struct Key {
    quint16 code; // the key's identity
    QString label;
    double width; // in key units; 1 is a letter key
};
const QList<QList<Key>>& keyboardRows();
QList<quint16> allCodes();
constexpr quint16 kMenuCode = 110;
// The layout code of a key from its X keycode (the kernel's key code + 8); none when the key is
// not on the drawing.
std::optional<quint16> codeForKeycode(quint32 xKeycode);
// Every key of the drawing has been seen. The Menu key is not needed: many keyboards, laptops'
// above all, have none. Fn is not drawn: keyboards keep it to their firmware and never report it.
bool keyboardComplete(const QSet<quint16>& pressed);
QString keyCountText(const QSet<quint16>& pressed);

const QStringList& padTargets();
QString clickName(int clickCount);
// Empty when the scroll moved nothing.
QString scrollName(double dx, double dy);
bool padComplete(const QSet<QString>& seen);

// The level of one buffer: 0 at −60 dBFS or less, 1 at full scale; `stride` samples per frame,
// the first channel read.
float bufferLevel(const float* samples, qsizetype frames, int stride);
float smoothLevel(float previous, float fresh);

struct Tone {
    double phase = 0;
    double step = 0;
    float left = 1;
    float right = 1;
};
Tone makeTone(double frequency, double sampleRate, double pan);
// Writes `frames` interleaved stereo frames and moves the phase on.
void renderTone(Tone& tone, float* out, qsizetype frames);

// The connected devices in the system profiler's JSON, without repeats, sorted.
QStringList profilerDevices(const QByteArray& json);
int profilerReceptacles(const QByteArray& text);
// The same from a sysfs tree: removable USB devices without hubs, and Thunderbolt devices.
QStringList sysfsDevices(const QString& sysRoot);
// The USB-C receptacles (Thunderbolt ones included).
int sysfsTypecPorts(const QString& sysRoot);
QString portsInstructions(int ports);

// The header's progress over the eight test names.
const QStringList& testNames();
struct Progress {
    int done = 0;
    QStringList failed;
};
Progress progress(const QMap<QString, bool>& verdicts);

struct Charger {
    bool present = false;
    bool pluggedIn = false;
    bool charging = false;
    bool full = false;
    int adapterWatts = 0;
    double gaugeWatts = 0;
    double voltage = 0;
    double amperage = 0;
};
enum class ChargerState { noBattery, plugged, onBattery };
ChargerState chargerState(const Charger& c);
QString chargerText(const Charger& c);

// One automatic cell; status is a CheckItem status name.
struct Cell {
    QString title;
    QString value;
    QString status;
};
std::optional<Cell> batteryCell(bool present, int maxCapacity, int designCapacity, int cycles);
Cell ssdCell(int percentageUsed, double mediaErrors);
Cell temperatureCell(double celsius);
Cell fansCell(const QList<double>& rpms);
const QStringList& automaticTitles();

} // namespace HardwareTests
