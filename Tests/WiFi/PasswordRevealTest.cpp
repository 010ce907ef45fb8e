// The password reveal: the outcome tables, and the engine against a stand-in NetworkManager
// (python3-dbusmock's template on a private bus) whose connections answer GetSecrets as each
// case needs. The countdown is ticked by hand, and the password must end up in no file and not
// on standard output.
#include "Core/WiFi/PasswordReveal.h"
#include "Core/WiFi/WiFiPassword.h"
#include "Tests/Support/QtPrint.h"
#include "Tests/Support/Wait.h"
#include "Tests/WiFi/MockNetworkManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

using WiFiPassword::Outcome;
using WiFiPassword::SettingsMap;

// Maps a command-line tool's exit status, output, error text and time-out flag to an outcome,
// without running a tool.
TEST(WiFiPassword, ToolOutcomes) {
    struct Case {
        int status;
        QString out, err;
        bool timedOut;
        Outcome want;
    };
    // One trailing newline belongs to the tool, but spaces may belong to the password, so "trail
    // " keeps both of its own. Status 128 and status 2 need the error text to decide, matched
    // without regard to case: 128 is notSaved if the item could not be found and refused
    // otherwise, 2 is refused if the user cancelled and failed otherwise. A time-out wins even
    // over status 0 with a password in the output.
    const Case cases[] = {
        {0, "s3cret\n", "", false, {Outcome::found, "s3cret"}},
        {0, "trail  \n", "", false, {Outcome::found, "trail  "}},
        {0, "\n\n", "", false, {Outcome::failed, "The system returned an empty password."}},
        {44, "", "", false, {Outcome::notSaved, {}}},
        {128, "", "The item Could Not Be Found", false, {Outcome::notSaved, {}}},
        {128, "", "whatever", false, {Outcome::refused, {}}},
        {2, "", "User CANCELED", false, {Outcome::refused, {}}},
        {2, "", "unrelated", false, {Outcome::failed, "The system didn't hand the password over (error 2)."}},
        {36, "", "", false, {Outcome::failed, "The system didn't hand the password over (error 36)."}},
        {0, "pw\n", "", true, {Outcome::timedOut, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WiFiPassword::outcome(c.status, c.out, c.err, c.timedOut), c.want)
            << c.status << c.err.toStdString();
}

TEST(WiFiPassword, SettingsServiceOutcomes) {
    // Wraps a map in the Wi-Fi security section. Saved settings and secrets have the same shape,
    // so it builds both arguments of ofSecrets: the settings say which key counts, the secrets
    // hold its value.
    auto sec = [](QVariantMap m) { return SettingsMap{{"802-11-wireless-security", m}}; };
    const SettingsMap psk = sec({{"key-mgmt", "wpa-psk"}});
    const SettingsMap wep1 = sec({{"key-mgmt", "none"}, {"wep-tx-keyidx", 1u}});
    EXPECT_EQ(WiFiPassword::ofSecrets(psk, sec({{"psk", "pw"}})), (Outcome{Outcome::found, "pw"}));
    // The settings name index 1 as the key in use, so "one" is the answer although key 0 is also
    // present.
    EXPECT_EQ(WiFiPassword::ofSecrets(wep1, sec({{"wep-key0", "zero"}, {"wep-key1", "one"}})),
              (Outcome{Outcome::found, "one"}));
    EXPECT_EQ(WiFiPassword::ofSecrets(psk, {}).kind, Outcome::notSaved);
    EXPECT_EQ(WiFiPassword::ofSecrets(psk, sec({{"psk", ""}})).kind, Outcome::notSaved);
    // Settings without a security section describe an open network, so a psk among the secrets is
    // ignored. The enterprise case below works the same way: the settings decide, not the presence
    // of a key.
    EXPECT_EQ(WiFiPassword::ofSecrets(SettingsMap{{"connection", {}}}, sec({{"psk", "pw"}})).kind,
              Outcome::notSaved);
    EXPECT_EQ(WiFiPassword::ofSecrets(sec({{"key-mgmt", "wpa-eap"}}), sec({{"psk", "pw"}})).kind,
              Outcome::notSaved);

    struct Case {
        const char* name;
        Outcome::Kind kind;
    };
    // A refusal, an unanswered prompt and a connection that no longer exists each need different
    // words for the user, so the D-Bus error names must stay apart.
    const Case cases[] = {{"org.freedesktop.NetworkManager.Settings.PermissionDenied", Outcome::refused},
                          {"org.freedesktop.DBus.Error.AccessDenied", Outcome::refused},
                          {"org.freedesktop.NetworkManager.SecretAgent.UserCanceled", Outcome::refused},
                          {"org.freedesktop.DBus.Error.NoReply", Outcome::timedOut},
                          {"org.freedesktop.DBus.Error.UnknownObject", Outcome::notSaved},
                          {"org.freedesktop.DBus.Error.ServiceUnknown", Outcome::failed}};
    for (const Case& c : cases)
        EXPECT_EQ(WiFiPassword::ofError(c.name).kind, c.kind) << c.name;
    // ServiceUnknown has a message of its own. A name that is not recognised is put into the
    // general message, in the place where the tool's error number would stand.
    EXPECT_EQ(WiFiPassword::message(WiFiPassword::ofError("org.freedesktop.DBus.Error.ServiceUnknown")),
              "The system's own security tool couldn't be started.");
    EXPECT_EQ(WiFiPassword::message(WiFiPassword::ofError("org.example.Odd")),
              "The system didn't hand the password over (error org.example.Odd).");
}

namespace {
// Used both as the service name and as the prefix of the settings interface name.
const QString kNM = "org.freedesktop.NetworkManager";
const QString kConnection = "org.freedesktop.NetworkManager.Settings.Connection";
// Letters outside ASCII, punctuation and a double quote make a mistake in encoding or quoting show
// up on the way through Python, D-Bus and the engine. The tests also search output and files for
// this text, so it has to be one that does not turn up there by chance.
const QString kSecret = "kite-Ünïcode-47:,\"";

class RevealAgainstNetworkManager : public ::testing::Test {
protected:
    void SetUp() override {
        // QtDBus can't marshal the nested map that AddConnection takes until its type is
        // registered.
        qDBusRegisterMetaType<SettingsMap>();
        ASSERT_FALSE(bus.address.isEmpty()) << "no dbus-daemon";
        conn = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus.address, name));
        ASSERT_TRUE(conn->isConnected());
        startNetworkManagerMock(mock, bus, *conn);
        // The assertions inside the helper end only the helper, so its failure has to be checked
        // for here.
        if (HasFatalFailure()) return;
        // The engine is given the connection's name and so talks to the private bus.
        options.busName = name;
        // Leaves the countdown to the test's own calls of tick(), so no test waits 30 real
        // seconds.
        options.manualTicks = true;
    }
    void TearDown() override {
        mock.kill();
        mock.waitForFinished(5000);
        // The connection stays open as long as a QDBusConnection object refers to it, so this
        // handle goes first. The name must then be freed, because the next test connects under the
        // same one and would otherwise be handed the old connection.
        conn.reset();
        QDBusConnection::disconnectFromBus(name);
    }
    QDBusMessage call(const QString& path, const QString& iface, const QString& method,
                      const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kNM, path, iface, method);
        m.setArguments(args);
        // A failed call does not stop the test here: it comes back as a message of error type,
        // which the caller has to look at.
        return conn->call(m, QDBus::Block, 10000);
    }
    // Every call sent to the stand-in so far was answered and what the answers started has run: it
    // takes one message at a time, so its reply to a ping comes after all the others.
    ::testing::AssertionResult answered() {
        if (call("/org/freedesktop/NetworkManager", "org.freedesktop.DBus.Peer", "Ping", {}).type() !=
            QDBusMessage::ReplyMessage)
            return ::testing::AssertionFailure() << "the NetworkManager stand-in did not answer a ping";
        return Wait::idle();
    }
    // A saved connection whose GetSecrets runs `code` (python, `ret` is the reply).
    QString connection(const QVariantMap& security, const QString& code) {
        SettingsMap s;
        s["connection"] = QVariantMap{{"type", "802-11-wireless"}, {"id", "Net"}};
        s["802-11-wireless"] = QVariantMap{{"ssid", QByteArray("Net")}};
        // An empty map leaves the whole section out, which is how the cases describe an open
        // network.
        if (!security.isEmpty()) s["802-11-wireless-security"] = security;
        const QString path = call("/org/freedesktop/NetworkManager/Settings", kNM + ".Settings",
                                  "AddConnection", {QVariant::fromValue(s)})
                                 .arguments()
                                 .value(0)
                                 .value<QDBusObjectPath>()
                                 .path();
        // Replaces GetSecrets on this one connection: it takes a section name as a string and
        // returns a map of sections, each a map of names to variants. The code runs when the
        // engine asks, not now.
        const QDBusMessage r = call(path, "org.freedesktop.DBus.Mock", "AddMethod",
                                    {kConnection, "GetSecrets", "s", "a{sa{sv}}", code});
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
        return path;
    }
    // Builds the Python line that sets the reply. The signatures are spelled out so that the
    // values travel as variants, whatever types the pairs have.
    static QString secrets(const QString& pairs) {
        return "ret = dbus.Dictionary({'802-11-wireless-security': dbus.Dictionary({" + pairs +
               "}, signature='sv')}, signature='sa{sv}')";
    }
    // Waits for the phase to leave Waiting, up to 15 seconds. The phase before start() also
    // passes, so it is of use only after a reveal has begun.
    bool settled(PasswordReveal& r) {
        return Wait::until([&] { return r.phase() != PasswordReveal::Waiting; }, 15000);
    }

    // Declared first and so destroyed last: the bus outlives the connection and the mock process
    // that use it.
    PrivateBus bus;
    QString name = "reveal-test";
    std::unique_ptr<QDBusConnection> conn;
    QProcess mock;
    PasswordReveal::Options options;
};

// Returns the path of the first file under root that contains the bytes, or an empty array. Hidden
// files are searched too, symbolic links are not followed, and a file that can't be opened is
// passed over.
QByteArray fileHolding(const QString& root, const QByteArray& needle) {
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle)) return f.fileName().toUtf8();
    }
    return {};
}
} // namespace

TEST_F(RevealAgainstNetworkManager, EachAnswerBecomesItsPhase) {
    const QVariantMap psk{{"key-mgmt", "wpa-psk"}}, wep{{"key-mgmt", "none"}, {"wep-tx-keyidx", 1u}};
    struct Case {
        const char* what;
        QVariantMap security;
        QString code;
        PasswordReveal::Phase phase;
        QString text;
    };
    const QString refused =
        "The system's permission prompt wasn't approved, so the password stays hidden. Click "
        "“Show password” to try again.";
    const QString notSaved =
        "The system has no saved password for this network. Open networks and ones that need "
        "a username as well don't have one.";
    const Case cases[] = {
        {"psk", psk, secrets("'psk': '" + QString(kSecret).replace("\"", "\\\"") + "'"),
         PasswordReveal::Shown, kSecret},
        {"wep key 1", wep, secrets("'wep-key0': 'zero', 'wep-key1': 'one'"), PasswordReveal::Shown, "one"},
        {"no key", psk, secrets("'psk-flags': dbus.UInt32(0)"), PasswordReveal::Failed, notSaved},
        {"enterprise", {{"key-mgmt", "wpa-eap"}}, secrets("'psk': 'x'"), PasswordReveal::Failed, notSaved},
        {"open", {}, secrets("'psk': 'x'"), PasswordReveal::Failed, notSaved},
        {"refused", psk,
         "raise dbus.exceptions.DBusException('no', name='org.freedesktop.NetworkManager.PermissionDenied')",
         PasswordReveal::Failed, refused},
    };
    // Capturing starts before the first reveal and ends after the last quick one, so the search
    // below covers successes and failures alike.
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        PasswordReveal r(options);
        r.start("Net", false, {connection(c.security, c.code)});
        // start() returns before the reply is handled, so the phase is still Waiting whatever the
        // answer will be.
        EXPECT_EQ(r.phase(), PasswordReveal::Waiting) << c.what;
        ASSERT_TRUE(settled(r)) << c.what;
        EXPECT_EQ(r.phase(), c.phase) << c.what;
        EXPECT_EQ(r.phase() == PasswordReveal::Shown ? r.password() : r.message(), c.text) << c.what;
        // The countdown starts at 30 with the password on show; a failure has none.
        EXPECT_EQ(r.secondsLeft(), c.phase == PasswordReveal::Shown ? 30 : 0) << c.what;
    }
    {
        PasswordReveal r(options);
        // No object exists at this path, so the call itself fails, and the user reads the same
        // text as for a connection without a password.
        r.start("Gone", false, {"/org/freedesktop/NetworkManager/Settings/999"});
        ASSERT_TRUE(settled(r));
        EXPECT_EQ(r.message(), notSaved);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find(kSecret.toStdString()), std::string::npos);
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        EXPECT_EQ(fileHolding(qEnvironmentVariable(var), kSecret.toUtf8()), QByteArray()) << var;

    // Last, as the stand-in is busy while it keeps this call unanswered.
    options.timeoutMs = 300;
    PasswordReveal r(options);
    r.start("Net", false, {connection(psk, "import time; time.sleep(1.5)")});
    ASSERT_TRUE(settled(r));
    EXPECT_EQ(r.message(), "The system's prompt wasn't answered, so Rurodida gave up.");
}

TEST_F(RevealAgainstNetworkManager, ANewRevealDropsTheOldReplyAndTheCountdownEnds) {
    const QVariantMap psk{{"key-mgmt", "wpa-psk"}};
    // A's reply is held for half a second, so B is started while A is still pending.
    const QString a = connection(psk, "import time; time.sleep(0.5); " + secrets("'psk': 'from-A'"));
    const QString b = connection(psk, secrets("'psk': 'from-B'"));
    PasswordReveal r(options);
    r.start("A", true, {a});
    // Attached after the first start, so it records just what the second one announces.
    QSignalSpy phases(&r, &PasswordReveal::phaseChanged);
    r.start("B", false, {b});
    EXPECT_EQ(phases.size(), 0); // already waiting: no change to announce
    EXPECT_EQ(r.ssid(), "B");
    // The second start replaces the whole request: the QR wish given with A must not carry over to
    // B.
    EXPECT_FALSE(r.wantsQR());
    ASSERT_TRUE(settled(r));
    EXPECT_EQ(r.password(), "from-B");
    // A's answer came first and was dropped; nothing arrives later either.
    ASSERT_TRUE(answered());
    EXPECT_EQ(r.password(), "from-B");

    // 29 ticks take the count from 30 to 1 with the password still on show; the thirtieth ends the
    // reveal and clears the name and the password with it.
    for (int i = 0; i < 29; ++i)
        r.tick();
    EXPECT_EQ(r.phase(), PasswordReveal::Shown);
    EXPECT_EQ(r.secondsLeft(), 1);
    r.tick();
    EXPECT_EQ(r.phase(), PasswordReveal::None);
    EXPECT_EQ(r.ssid(), "");
    EXPECT_EQ(r.secondsLeft(), 0);
    EXPECT_EQ(r.password(), "");
}

TEST_F(RevealAgainstNetworkManager, TryAgainGoesStraightFromFailedToWaiting) {
    const QString path = connection(
        {{"key-mgmt", "wpa-psk"}},
        "raise dbus.exceptions.DBusException('no', name='org.freedesktop.NetworkManager.PermissionDenied')");
    PasswordReveal r(options);
    r.start("Net", false, {path});
    ASSERT_TRUE(settled(r));
    ASSERT_EQ(r.phase(), PasswordReveal::Failed);
    QList<PasswordReveal::Phase> seen;
    // Connected after the first failure, so the list holds the phases of the retry alone.
    QObject::connect(&r, &PasswordReveal::phaseChanged, [&] { seen.append(r.phase()); });
    r.start("Net", false, {path});
    // Exactly one change is expected: passing through None on the way from Failed to Waiting would
    // add a second entry.
    EXPECT_EQ(seen, QList<PasswordReveal::Phase>{PasswordReveal::Waiting});
    ASSERT_TRUE(settled(r));
    // Hiding while waiting leaves no phase, and the late reply changes nothing.
    r.start("Net", false, {path});
    r.hide();
    // The ping is answered after the pending GetSecrets, so by now the late reply has had its
    // chance to disturb the hidden state.
    ASSERT_TRUE(answered());
    EXPECT_EQ(r.phase(), PasswordReveal::None);
}
