// Brightness from fixture backlight trees, written to the file or, where the file cannot be
// written, through a recording login session on a private bus; and the desktop's night light
// through gsettings with a test schema kept in a key file.
#include "Core/Displays/DisplayController.h"
#include "Platform/Desktop/Backlight.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void write(const QString& path, const QByteArray& text) {
    writeFixture(path, text);
}

// Trimming lets a value compare equal with or without its newline. A file that cannot be opened
// reads as an empty array, so the comparison fails with a message.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// class/backlight with a raw and a firmware device; the firmware one is the desktop's pick.
struct BacklightTree {
    // Deleted with its files when the tree goes. The destructor body runs before members are
    // destroyed, so the variable is unset while the folder still exists.
    QTemporaryDir root;
    QString firmware() const { return root.filePath("class/backlight/intel_backlight"); }
    BacklightTree() {
        // This device stands at full, 15 of 15, while the firmware one stands at 250 of 1000, so
        // reading the wrong one would give 1.0 and not 0.25.
        write(root.filePath("class/backlight/acpi_video0/type"), "raw\n");
        write(root.filePath("class/backlight/acpi_video0/max_brightness"), "15\n");
        write(root.filePath("class/backlight/acpi_video0/actual_brightness"), "15\n");
        write(root.filePath("class/backlight/acpi_video0/brightness"), "15\n");
        write(firmware() + "/type", "firmware\n");
        write(firmware() + "/max_brightness", "1000\n");
        write(firmware() + "/actual_brightness", "250\n");
        write(firmware() + "/brightness", "250\n");
        // The environment belongs to the whole process: tests declare the tree before their
        // controller, and two trees alive at once would overwrite each other's root.
        qputenv("RURODIDA_SYSFS", root.path().toUtf8());
    }
    ~BacklightTree() { qunsetenv("RURODIDA_SYSFS"); }
};

// Supplies one fixed eDP-1 screen without a model name, so the tests depend on no real monitor.
// The gsettings path names no program, which keeps the desktop's settings out of the brightness
// tests.
DisplayController::Options builtinPanel() {
    DisplayController::Options o;
    o.screens = [] {
        return QList<DisplayController::ScreenFacts>{{"eDP-1", "", 60, 1, {0, 0, 1920, 1080}, true}};
    };
    o.gsettings = "/nonexistent/gsettings";
    return o;
}
} // namespace

TEST(DisplayBrightness, ReadsThePreferredDeviceAndWritesTheFile) {
    BacklightTree tree;
    DisplayController dc(builtinPanel());
    dc.reload();
    ASSERT_EQ(dc.displays().size(), 1);
    const DisplayInfo d = dc.displays().first();
    EXPECT_TRUE(d.isBuiltin);
    EXPECT_EQ(d.name, "Built-in Display");
    ASSERT_TRUE(dc.brightness(d.id));
    EXPECT_FLOAT_EQ(*dc.brightness(d.id), 0.25f);

    // Levels are fractions of max_brightness, here 1000, so 0.6 becomes 600. 1.4 is held at the
    // maximum, and both 0 and -0.2 end at the floor of 1.
    struct Case {
        double level;
        QByteArray raw;
    } cases[] = {{0.6, "600"}, {0, "1"}, {1.4, "1000"}, {-0.2, "1"}}; // raw 0 would switch the panel off
    for (const Case& c : cases) {
        dc.setBrightness(c.level, d.id);
        EXPECT_EQ(read(tree.firmware() + "/brightness"), c.raw) << c.level;
    }
    // The raw device still holds its starting value, so none of the writes above reached it.
    EXPECT_EQ(read(tree.root.filePath("class/backlight/acpi_video0/brightness")), "15");
}

TEST(DisplayBrightness, ExternalMonitorsAndMissingBacklightsReadAbsent) {
    BacklightTree tree;
    DisplayController::Options o = builtinPanel();
    // The tree still holds a usable backlight here. The reading must be absent because the screen
    // is external, not because no device was found.
    o.screens = [] {
        return QList<DisplayController::ScreenFacts>{
            {"HDMI-1", "DELL U2720Q", 60, 1, {0, 0, 3840, 2160}, true}};
    };
    DisplayController dc(o);
    dc.reload();
    EXPECT_EQ(dc.displays().first().name, "DELL U2720Q");
    EXPECT_FALSE(dc.brightness(dc.displays().first().id));

    // Replaces the root set by the tree with a folder that does not exist. The built-in panel then
    // has no device to read, and the tree's destructor still clears the variable.
    qputenv("RURODIDA_SYSFS", tree.root.filePath("nothing").toUtf8());
    DisplayController panel(builtinPanel());
    panel.reload();
    EXPECT_FALSE(panel.brightness(panel.displays().first().id));
}

TEST(DisplayBrightness, AnUnwritableFileGoesThroughTheLoginSession) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    bus.becomeSystemBus();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The mock is a separate process started with --system, so it needs this address to join the
    // private bus and not the machine's own.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address);
    QProcess mock;
    mock.setProcessEnvironment(env);
    mock.setStandardOutputFile(QProcess::nullDevice());
    mock.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "logind"});
    QDBusConnection system = QDBusConnection::connectToBus(bus.address, "displays-logind");
    // start() returns before the mock has claimed its name on the bus, so the setup calls below
    // must wait until the name is registered.
    const bool up = Wait::until(
        [&] { return system.interface()->isServiceRegistered("org.freedesktop.login1").value(); });
    ASSERT_TRUE(up) << "the logind stand-in (python3-dbusmock) never answered";
    const QString session = "/org/freedesktop/login1/session/auto";
    // The session is added first because AddMethod below is called on the session's own object.
    // The id "auto" is the last part of that object's path.
    QDBusMessage add = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                      "org.freedesktop.DBus.Mock", "AddSession");
    add << QString("auto") << QString("seat0") << quint32(1000) << QString("user") << true;
    ASSERT_EQ(system.call(add).type(), QDBusMessage::ReplyMessage);
    QDBusMessage method = QDBusMessage::createMethodCall("org.freedesktop.login1", session,
                                                         "org.freedesktop.DBus.Mock", "AddMethod");
    // The signature "ssu" means two strings and an unsigned 32-bit number: the subsystem, the
    // device name and the raw brightness checked at the end.
    method << QString("org.freedesktop.login1.Session") << QString("SetBrightness") << QString("ssu")
           << QString("") << QString("");
    ASSERT_EQ(system.call(method).type(), QDBusMessage::ReplyMessage);

    BacklightTree tree;
    // The brightness file can be neither opened nor written, also by root.
    QFile::remove(tree.firmware() + "/brightness");
    // The link points into a folder that was never created, so opening it for writing cannot
    // create the target either. Permission bits alone would not stop root. The old file has to go
    // first, since link() does not replace an existing name.
    QFile::link(tree.root.filePath("gone/brightness"), tree.firmware() + "/brightness");
    DisplayController dc(builtinPanel());
    dc.reload();
    dc.setBrightness(0.5, dc.displays().first().id);

    // The value is sent, not waited for: the stand-in takes it in its own time.
    QList<QVariantList> recorded;
    // Runs repeatedly under Wait::until, so the list is cleared on each pass and a call is not
    // counted twice. An error reply or an empty log returns false and leads to another try.
    const auto recordedCalls = [&] {
        const QDBusMessage calls =
            system.call(QDBusMessage::createMethodCall("org.freedesktop.login1", session,
                                                       "org.freedesktop.DBus.Mock", "GetMethodCalls")
                        << QString("SetBrightness"));
        recorded.clear();
        if (calls.type() != QDBusMessage::ReplyMessage) return false;
        // The reply is an array of structures, each a timestamp followed by the call's arguments.
        // They must be taken out in exactly that order; the timestamp is read only to get past it.
        const QDBusArgument arg = calls.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            quint64 when = 0;
            QVariantList args;
            arg.beginStructure();
            arg >> when >> args;
            arg.endStructure();
            recorded.append(args);
        }
        arg.endArray();
        return !recorded.isEmpty();
    };
    EXPECT_TRUE(Wait::until(recordedCalls));
    // Exactly one call is expected for one setBrightness(). Stopping here on any other count also
    // protects the indexing below.
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0][0].toString(), "backlight");
    EXPECT_EQ(recorded[0][1].toString(), "intel_backlight");
    // Half of the firmware device's maximum: 0.5 * 1000 = 500. The bus receives the raw value, not
    // the fraction.
    EXPECT_EQ(recorded[0][2].toUInt(), 500u);
    mock.terminate();
    mock.waitForFinished(3000);
}

namespace {
// The defaults are the starting state of the tests: night light off, and 2700 K, from which the
// first expected strength is worked out.
const char* kSchema = R"(<schemalist>
  <schema id="org.gnome.settings-daemon.plugins.color" path="/org/gnome/settings-daemon/plugins/color/">
    <key name="night-light-enabled" type="b"><default>false</default></key>
    <key name="night-light-temperature" type="u"><default>2700</default></key>
  </schema>
</schemalist>)";

// Asks the real tool, independently of the controller. The child inherits the variables set by
// SchemaDir, so it sees the same schema and store. Its output carries the type for unsigned
// values, as in "uint32 1700".
QString gsettingsGet(const QString& key) {
    QProcess p;
    p.start("/usr/bin/gsettings", {"get", "org.gnome.settings-daemon.plugins.color", key});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

struct SchemaDir {
    QTemporaryDir dir;
    QTemporaryDir empty;
    explicit SchemaDir(bool withSchema) {
        if (withSchema) {
            write(dir.filePath("test.gschema.xml"), kSchema);
            // GSettings loads the compiled schema file, not the XML, so this has to finish before
            // the first lookup; execute() waits for it.
            QProcess::execute("/usr/bin/glib-compile-schemas", {dir.path()});
        }
        qputenv("GSETTINGS_SCHEMA_DIR", dir.path().toUtf8());
        // Settings go to a key file and not to the user's dconf database.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        // No schema from the machine's own data folders.
        qputenv("XDG_DATA_DIRS", empty.path().toUtf8());
    }
    ~SchemaDir() {
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        qunsetenv("GSETTINGS_BACKEND");
    }
};
} // namespace

TEST(DesktopNightLight, SwitchAndStrengthThroughGSettings) {
    if (!QFileInfo("/usr/bin/gsettings").isExecutable()) GTEST_SKIP() << "no gsettings";
    SchemaDir schema(true);
    DisplayController::Options o;
    DisplayController dc(o);
    ASSERT_EQ(dc.nightShiftEnabled(), std::optional<bool>(false));
    EXPECT_TRUE(dc.nightShiftScheduled());
    // Strength runs from 4700 K at 0 to 1700 K at 1, a span of 3000. The default 2700 K therefore
    // reads as 2000 / 3000, about 0.667.
    EXPECT_NEAR(*dc.nightShiftStrength(), (4700 - 2700) / 3000.0, 1e-6);
    dc.setNightShift(true);
    EXPECT_EQ(gsettingsGet("night-light-enabled"), "true");
    EXPECT_EQ(dc.nightShiftEnabled(), std::optional<bool>(true));
    // Out-of-range strengths are clamped before conversion: 1.4 counts as 1 and stores 1700, while
    // -0.2 counts as 0 and stores 4700.
    dc.setNightShiftStrength(1.4);
    EXPECT_EQ(gsettingsGet("night-light-temperature"), "uint32 1700");
    dc.setNightShiftStrength(-0.2);
    EXPECT_EQ(gsettingsGet("night-light-temperature"), "uint32 4700");
    EXPECT_FALSE(dc.trueToneEnabled());
}

TEST(DesktopNightLight, AMissingSchemaReadsAbsent) {
    SchemaDir schema(false);
    DisplayController dc(DisplayController::Options{});
    int notices = 0;
    // Connected before the setters run, so the count shows that a setter with no schema behind it
    // announces no change.
    QObject::connect(&dc, &DisplayController::changed, [&] { ++notices; });
    EXPECT_FALSE(dc.nightShiftEnabled());
    EXPECT_FALSE(dc.nightShiftStrength());
    dc.setNightShift(true);
    dc.setNightShiftStrength(0.5);
    EXPECT_EQ(notices, 0);
}
