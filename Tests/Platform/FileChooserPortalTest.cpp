// The desktop's file chooser asked over a private bus: a stand-in portal answers each request by
// the Response signal of its request object, as the desktop does, with a name that is not UTF-8
// among the files chosen; a cancel and a portal that cannot show a chooser are told apart.
#include "Platform/Desktop/FileChooserPortal.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

// Drives a FileChooserPortal against a private bus, first with nobody owning the portal's name,
// then with FakePortal behind it. The test sets the fake's code and uris, asks, and waits until
// the callback has run; the fake notes what the call carried and later sends the Response from
// those two fields. Service and client share the test's thread, so the fake's timer fires only
// while a wait turns the event loop.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    explicit FakePortal(const QDBusConnection& bus) : m_bus(bus) {}
    // Read when the timer fires, not when the call comes in, so it must stay unchanged until the
    // Response is out.
    uint code = 0;
    QStringList uris;
    QString method, title;
    QVariantMap options;

public slots:
    // The slot's name and parameter types form the D-Bus method and its signature, so changing
    // them hides it from the client.
    QDBusObjectPath OpenFile(const QString&, const QString& t, const QVariantMap& o) {
        return answer("OpenFile", t, o);
    }
    QDBusObjectPath SaveFile(const QString&, const QString& t, const QVariantMap& o) {
        return answer("SaveFile", t, o);
    }

private:
    // Builds the request's path from the caller and its token: ":1.7" with token "t" ends in
    // "/request/1_7/t", which a client can work out before it calls.
    QDBusObjectPath answer(const QString& m, const QString& t, const QVariantMap& o) {
        method = m;
        title = t;
        options = o;
        // message() holds only during the call, so the path is made here and copied into the
        // timer's lambda.
        QString sender = message().service().mid(1);
        sender.replace('.', '_');
        const QString path =
            "/org/freedesktop/portal/desktop/request/" + sender + "/" + o.value("handle_token").toString();
        // Later, as a person answers: the reply with the request's path goes first.
        QTimer::singleShot(50, this, [this, path] {
            QDBusMessage sig = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            // The code must stay a uint: D-Bus types each argument, and an int would change the
            // signal's signature.
            sig << code << QVariantMap{{"uris", uris}};
            m_bus.send(sig);
        });
        return QDBusObjectPath(path);
    }
    QDBusConnection m_bus;
};

TEST(FileChooserPortal, AnswersByTheRequestsResponse) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    // Two connection names give two connections with their own unique names; one name twice would
    // return the same connection.
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, "portal");
    QDBusConnection client = QDBusConnection::connectToBus(bus.address, "client");
    ASSERT_TRUE(service.isConnected() && client.isConnected());

    FileChooserPortal portal(client);
    // Asked of the bus without waiting, and remembered.
    auto available = [](FileChooserPortal& p) {
        std::optional<bool> answer;
        p.whenAvailable([&](bool a) { answer = a; });
        EXPECT_FALSE(answer.has_value()) << "the first answer never comes at once";
        EXPECT_TRUE(Wait::until([&] { return answer.has_value(); }));
        return answer.value_or(false);
    };
    EXPECT_FALSE(available(portal));
    // The outer optional is empty until the callback runs; the inner one is empty when no chooser
    // could be shown, and holds an empty list on a cancel.
    std::optional<std::optional<QList<QByteArray>>> got;
    auto done = [&](std::optional<QList<QByteArray>> paths) { got = paths; };
    portal.ask({}, {}, {}, done);
    ASSERT_TRUE(Wait::until([&] { return got.has_value(); }));
    EXPECT_FALSE(got->has_value()) << "no portal: the caller asks another way";

    FakePortal fake(service);
    // The object goes up before the name, so whoever sees the name owned finds an object there.
    ASSERT_TRUE(
        service.registerObject("/org/freedesktop/portal/desktop", &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));
    std::optional<bool> remembered;
    portal.whenAvailable([&](bool a) { remembered = a; });
    EXPECT_EQ(remembered, false) << "the answer is remembered, not asked again";
    FileChooserPortal fresh(client);
    EXPECT_TRUE(available(fresh));

    struct Case {
        const char* name;
        FileRequest::Kind kind;
        uint code;
        QStringList uris;
        std::optional<QList<QByteArray>> expected;
    };
    const QList<Case> cases = {
        {"several files",
         FileRequest::Kind::openFiles,
         0,
         {"file:///tmp/a%20b.json", "file:///tmp/caf%E9.json"},
         QList<QByteArray>{"/tmp/a b.json", "/tmp/caf\xe9.json"}},
        {"a folder",
         FileRequest::Kind::folder,
         0,
         {"file:///home/x/Pictures"},
         QList<QByteArray>{"/home/x/Pictures"}},
        {"a save", FileRequest::Kind::save, 0, {"file:///tmp/out.json"}, QList<QByteArray>{"/tmp/out.json"}},
        {"cancelled", FileRequest::Kind::openFile, 1, {}, QList<QByteArray>{}},
        {"no chooser behind the portal", FileRequest::Kind::openFile, 2, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        fake.code = c.code;
        fake.uris = c.uris;
        FileRequest r;
        r.kind = c.kind;
        r.title = c.name;
        r.name = "out.json";
        r.filterName = "JSON";
        r.patterns = {"*.json"};
        // Without this the last case's answer would end the wait at once.
        got.reset();
        // This object still remembers "not available", which does not keep ask() from reaching the
        // fake.
        portal.ask(r, "/home/x", "x11:1a", done);
        ASSERT_TRUE(Wait::until([&] { return got.has_value(); })) << c.name;
        EXPECT_EQ(*got, c.expected) << c.name;
        EXPECT_EQ(fake.method, c.kind == FileRequest::Kind::save ? "SaveFile" : "OpenFile") << c.name;
        EXPECT_EQ(fake.title, c.name);
        EXPECT_EQ(fake.options.value("multiple").toBool(), c.kind == FileRequest::Kind::openFiles) << c.name;
        EXPECT_EQ(fake.options.value("directory").toBool(), c.kind == FileRequest::Kind::folder) << c.name;
        // The folder travels as bytes with its closing null: seven characters and one null make 8,
        // a length a plain literal would lose.
        EXPECT_EQ(fake.options.value("current_folder").toByteArray(), QByteArray("/home/x\0", 8)) << c.name;
        EXPECT_EQ(fake.options.contains("current_name"), c.kind == FileRequest::Kind::save) << c.name;
        EXPECT_TRUE(fake.options.contains("filters")) << c.name;
    }
}

#include "FileChooserPortalTest.moc"
