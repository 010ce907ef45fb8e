/*
 * Fetches a saved Wi-Fi password over D-Bus, shows it for a limited time and then clears it.
 * `start` takes a new request number and asks; the answer comes back later through `apply`, which
 * accepts it only while that number is current and the phase is still Waiting. A found password
 * starts the one-second timer, whose ticks end in `hide`. One text field serves as either password
 * or error message, and the phase decides which getter returns it.
 */
#include "Core/WiFi/PasswordReveal.h"

#include "Core/WiFi/WiFiPassword.h"
#include "Core/WiFi/WiFiQR.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QPointer>

using WiFiPassword::Outcome;
using WiFiPassword::SettingsMap;

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kConnectionIface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
constexpr int kSettingsTimeoutMs = 10000;

// Calls `method` and hands `done` the reply's settings map, or the error's name.
void callConnection(const QDBusConnection& bus, const QString& path, const QString& method,
                    const QVariantList& args, bool interactive, int timeoutMs, QObject* context,
                    std::function<void(const QString& error, const SettingsMap& reply)> done) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, kConnectionIface, method);
    m.setArguments(args);
    // The call does not make the bus launch the service; if it is not running, the reply is an
    // error and reaches `done` as an error name.
    m.setAutoStartService(false);
    m.setInteractiveAuthorizationAllowed(interactive);
    // With `context` as parent and receiver, a pending call is dropped along with the object that
    // asked, so `done` does not run after that object is gone.
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(m, timeoutMs), context);
    QObject::connect(w, &QDBusPendingCallWatcher::finished, context, [w, done](QDBusPendingCallWatcher*) {
        // Deletion is deferred because the watcher is still emitting the signal that led here.
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() == QDBusMessage::ErrorMessage) return done(reply.errorName(), {});
        // An answer without arguments is passed on as an empty map with no error, so callers must
        // cope with missing settings.
        if (reply.arguments().isEmpty()) return done({}, {});
        done({}, qdbus_cast<SettingsMap>(reply.arguments().first()));
    });
}
} // namespace

PasswordReveal& PasswordReveal::shared() {
    // Never deleted, so its timer is not torn down during static destruction, after the
    // application object may be gone.
    static PasswordReveal* instance = new PasswordReveal();
    return *instance;
}

PasswordReveal::PasswordReveal(QObject* parent) : PasswordReveal(Options{}, parent) {}

PasswordReveal::PasswordReveal(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    qDBusRegisterMetaType<SettingsMap>();
    if (!m_options.ask)
        m_options.ask = [this](const QStringList& connections, Answer answer) {
            askNetworkManager(connections, std::move(answer));
        };
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PasswordReveal::tick);
}

void PasswordReveal::setPhase(Phase p, const QString& text) {
    if (m_phase == p && m_text == text) return;
    // Both fields change before the one signal, so a listener never reads a new phase with the old
    // text.
    m_phase = p;
    m_text = text;
    emit phaseChanged();
}

void PasswordReveal::setSecondsLeft(int s) {
    if (m_secondsLeft == s) return;
    m_secondsLeft = s;
    emit secondsLeftChanged();
}

void PasswordReveal::start(const QString& ssid, bool showQR, const QStringList& connections) {
    // Straight to waiting: the sheet stays open for "Try again" or another network's reveal.
    m_timer.stop();
    setSecondsLeft(0);
    const quint64 request = ++m_request;
    if (m_ssid != ssid) {
        m_ssid = ssid;
        emit ssidChanged();
    }
    if (m_wantsQR != showQR) {
        m_wantsQR = showQR;
        emit wantsQRChanged();
    }
    // Besides changing the phase, this overwrites the password or message left from an earlier
    // reveal.
    setPhase(Waiting, QString());

    // The `ask` hook may hold the callback for longer than this object lives; the guarded pointer
    // turns a late answer into nothing.
    QPointer<PasswordReveal> self(this);
    m_options.ask(connections, [self, request](const Outcome& o) {
        if (self) self->apply(request, o);
    });
}

void PasswordReveal::askNetworkManager(const QStringList& connections, Answer finish) {
    const QDBusConnection bus =
        m_options.busName.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(m_options.busName);
    if (!bus.isConnected()) {
        // Queued rather than called directly, so that the answer arrives after `start` has
        // returned, as it does with a real D-Bus reply.
        QTimer::singleShot(0, this, [finish] { finish(WiFiPassword::couldNotStart()); });
        return;
    }
    if (connections.isEmpty()) {
        QTimer::singleShot(0, this, [finish] { finish({Outcome::notSaved, {}}); });
        return;
    }
    // The settings first: they say which key to read, and an open or Enterprise network needs
    // no prompt to learn that it has none.
    const QString path = connections.first();
    const int timeout = m_options.timeoutMs;
    // This step may not prompt and has the short timeout. Only `GetSecrets` below allows an
    // authorization prompt, so it gets the long one from the options.
    callConnection(bus, path, "GetSettings", {}, false, kSettingsTimeoutMs, this,
                   [this, bus, path, timeout, finish](const QString& error, const SettingsMap& settings) {
                       if (!error.isEmpty()) return finish(WiFiPassword::ofError(error));
                       if (!WiFiPassword::hasKey(settings)) return finish({Outcome::notSaved, {}});
                       callConnection(bus, path, "GetSecrets", {QStringLiteral("802-11-wireless-security")},
                                      true, timeout, this,
                                      [settings, finish](const QString& error, const SettingsMap& secrets) {
                                          finish(error.isEmpty() ? WiFiPassword::ofSecrets(settings, secrets)
                                                                 : WiFiPassword::ofError(error));
                                      });
                   });
}

void PasswordReveal::apply(quint64 request, const Outcome& o) {
    // The number rejects answers to an earlier `start` or one ended by `hide`; the phase test
    // rejects a second answer to the same request.
    if (request != m_request || m_phase != Waiting) return;
    if (o.kind == Outcome::found) {
        setPhase(Shown, o.text);
        setSecondsLeft(kShownSeconds);
        if (!m_options.manualTicks) m_timer.start();
        return;
    }
    setSecondsLeft(0);
    setPhase(Failed, WiFiPassword::message(o));
}

void PasswordReveal::tick() {
    if (m_phase != Shown) return;
    // Hides at 1 instead of counting to 0: from 30, 29 ticks lead down to 1 and the 30th clears
    // the password, so it is shown for about 30 seconds.
    if (m_secondsLeft < 2) return hide();
    setSecondsLeft(m_secondsLeft - 1);
}

void PasswordReveal::hide() {
    m_timer.stop();
    setSecondsLeft(0);
    ++m_request; // a reply still on its way is dropped
    if (!m_ssid.isEmpty()) {
        m_ssid.clear();
        emit ssidChanged();
    }
    if (m_wantsQR) {
        m_wantsQR = false;
        emit wantsQRChanged();
    }
    // The empty text is what drops the password from `m_text`; changing the phase alone would only
    // hide it from the getter.
    setPhase(None, QString());
}

// Useful only while the phase is Shown; otherwise `password()` is empty and the payload is built
// without the key.
QString PasswordReveal::joinCode(const QString& security, bool hidden) const {
    return WiFiQR::payload(m_ssid, password(), security, hidden);
}
