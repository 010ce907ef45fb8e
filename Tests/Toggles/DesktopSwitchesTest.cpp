// Dark mode and hidden files over a recording gsettings: the command lines sent, the state read
// back (never the state asked for), a missing schema, and a tool that does not answer.
#include "Core/Toggles/DesktopSwitches.h"

#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {
// A gsettings stand-in: a key store per schema, `locked`/`missing` schemas, and an optional
// command that times out. Records every argument list.
struct FakeGsettings {
    QMap<QString, QMap<QString, QString>> values; // schema → key → printed value
    QStringList timeOutOn;                        // "set"/"get": that verb times out
    QList<QStringList> calls;

    DesktopSwitches::Options options() {
        DesktopSwitches::Options o;
        o.run = [this](const QString& path, const QStringList& args, int timeoutMs) {
            EXPECT_TRUE(path.endsWith("/gsettings"));
            EXPECT_GT(timeoutMs, 0);
            calls << args;
            Platform::ToolResult r;
            r.started = true;
            if (timeOutOn.contains(args.value(0))) {
                r.timedOut = true;
                return r;
            }
            const QString verb = args.value(0), schema = args.value(1), key = args.value(2);
            if (!values.contains(schema)) {
                r.exitCode = 1;
                r.output = "No such schema “" + schema + "”\n";
                return r;
            }
            r.exitCode = 0;
            if (verb == "writable") r.output = "true\n";
            if (verb == "get") r.output = values[schema].value(key) + "\n";
            if (verb == "set") {
                const QString v = args.value(3);
                values[schema][key] = key == "color-scheme" ? "'" + v + "'" : v;
            }
            return r;
        };
        return o;
    }
    QList<QStringList> sets() const {
        QList<QStringList> out;
        for (const QStringList& c : calls)
            if (c.value(0) == "set") out << c;
        return out;
    }
};

const QString kIface = "org.gnome.desktop.interface";
const QString kGtk3 = "org.gtk.Settings.FileChooser";
const QString kGtk4 = "org.gtk.gtk4.Settings.FileChooser";
} // namespace

TEST(DesktopSwitches, DarkModeSetsAndReadsBackTheColourScheme) {
    struct Case {
        bool on;
        QString before;
        QString sent;
    };
    for (const Case& c : {Case{true, "'default'", "prefer-dark"}, Case{false, "'prefer-dark'", "default"}}) {
        FakeGsettings g;
        g.values[kIface]["color-scheme"] = c.before;
        DesktopSwitches s(g.options());
        EXPECT_EQ(s.darkMode().value, !c.on);
        const auto after = s.setDarkMode(c.on);
        ASSERT_EQ(g.sets().size(), 1);
        EXPECT_EQ(g.sets().first(), (QStringList{"set", kIface, "color-scheme", c.sent}));
        EXPECT_TRUE(after.available);
        EXPECT_EQ(after.value, c.on);
        EXPECT_TRUE(after.error.isEmpty());
        // The state comes from a read after the write.
        EXPECT_EQ(g.calls.last(), (QStringList{"get", kIface, "color-scheme"}));
    }
}

TEST(DesktopSwitches, HiddenFilesCoverTheInstalledFileChoosers) {
    struct Case {
        QStringList installed;
    };
    for (const Case& c : {Case{{kGtk3}}, Case{{kGtk4}}, Case{{kGtk3, kGtk4}}}) {
        FakeGsettings g;
        for (const QString& s : c.installed)
            g.values[s]["show-hidden"] = "false";
        DesktopSwitches s(g.options());
        EXPECT_EQ(s.hiddenFiles().value, false);
        const auto after = s.setHiddenFiles(true);
        QList<QStringList> expected;
        for (const QString& schema : c.installed)
            expected << QStringList{"set", schema, "show-hidden", "true"};
        EXPECT_EQ(g.sets(), expected) << c.installed.join(",").toStdString();
        EXPECT_EQ(after.value, true);
    }
    // One chooser shows hidden files and the other does not: the switch is off.
    FakeGsettings mixed;
    mixed.values[kGtk3]["show-hidden"] = "true";
    mixed.values[kGtk4]["show-hidden"] = "false";
    EXPECT_EQ(DesktopSwitches(mixed.options()).hiddenFiles().value, false);
}

TEST(DesktopSwitches, AMissingSchemaIsUnavailableAndNeverWritten) {
    FakeGsettings g; // no schema installed at all
    DesktopSwitches s(g.options());
    EXPECT_FALSE(s.darkMode().available);
    EXPECT_FALSE(s.hiddenFiles().available);
    const auto hidden = s.setHiddenFiles(true);
    EXPECT_FALSE(hidden.available);
    EXPECT_FALSE(hidden.value.has_value());
    EXPECT_TRUE(g.sets().isEmpty());
}

TEST(DesktopSwitches, ATimedOutChangeKeepsTheRealStateAndSaysWhy) {
    FakeGsettings g;
    g.values[kIface]["color-scheme"] = "'default'";
    g.values[kGtk3]["show-hidden"] = "true";
    g.timeOutOn = {"set"};
    DesktopSwitches s(g.options());
    const auto dark = s.setDarkMode(true);
    EXPECT_EQ(dark.value, false);
    EXPECT_EQ(dark.error, "The settings tool didn't answer in time.");
    const auto hidden = s.setHiddenFiles(false);
    EXPECT_EQ(hidden.value, true);
    EXPECT_FALSE(hidden.error.isEmpty());
    // A read that times out shows no state at all rather than a guess.
    g.timeOutOn = {"get"};
    const auto unread = s.darkMode();
    EXPECT_TRUE(unread.available);
    EXPECT_FALSE(unread.value.has_value());
    EXPECT_FALSE(unread.error.isEmpty());
}

// The real tool over a settings file of the test's own (HOME is a temporary folder here): the
// switch changes what gsettings itself reads back.
TEST(DesktopSwitches, RealGsettingsOverAKeyfile) {
    if (!QFileInfo("/usr/bin/gsettings").isExecutable()) GTEST_SKIP() << "no gsettings";
    qputenv("GSETTINGS_BACKEND", "keyfile");
    DesktopSwitches s;
    if (!s.darkMode().available) GTEST_SKIP() << "no interface schema";
    for (bool on : {true, false, true}) {
        EXPECT_EQ(s.setDarkMode(on).value, on);
        const auto r = Platform::runTool("/usr/bin/gsettings", {"get", kIface, "color-scheme"},
                                         Platform::ToolOutput::standardOutput, 3000);
        EXPECT_EQ(r.output.trimmed(), on ? "'prefer-dark'" : "'default'");
    }
    qunsetenv("GSETTINGS_BACKEND");
}
