/*
 * Asks the freedesktop portal for a file chooser over D-Bus and turns its answer into paths. A
 * caller first learns through whenAvailable() whether a portal exists, then calls ask(), which
 * creates one FileChooserPortalRequest per chooser. That object subscribes to the Response signal
 * before the call goes out and ends in finish(), which runs the caller's callback once and
 * schedules its own deletion. Nothing blocks: the replies and the signal arrive through the event
 * loop, so the owning thread must run one.
 */
#include "FileChooserPortal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The portal's filter list, a(sa(us)): a name and its glob patterns (kind 0).
struct PortalRule {
    uint kind = 0;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalRule> rules;
};
} // namespace

// The macro specialises a Qt template and has to stand outside any namespace, so the unnamed one
// is closed before it and opened again after.
Q_DECLARE_METATYPE(PortalRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace {
// The order written here is the wire signature (us); swapping the two fields would send a filter
// the portal can't read.
QDBusArgument& operator<<(QDBusArgument& a, const PortalRule& r) {
    a.beginStructure();
    a << r.kind << r.pattern;
    a.endStructure();
    return a;
}
// The filters are only sent, but qDBusRegisterMetaType needs a reading operator as well as a
// writing one.
const QDBusArgument& operator>>(const QDBusArgument& a, PortalRule& r) {
    a.beginStructure();
    a >> r.kind >> r.pattern;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const PortalFilter& f) {
    a.beginStructure();
    a << f.name << f.rules;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, PortalFilter& f) {
    a.beginStructure();
    a >> f.name >> f.rules;
    a.endStructure();
    return a;
}
} // namespace

FileChooserPortal::FileChooserPortal(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    // QtDBus can marshal the filter list in ask() only once the structures and the lists of them
    // are registered.
    qDBusRegisterMetaType<PortalRule>();
    qDBusRegisterMetaType<QList<PortalRule>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
}

void FileChooserPortal::whenAvailable(std::function<void(bool)> done) {
    if (m_available) {
        done(*m_available);
        return;
    }
    // The queue holds callers until settle(); the first one in starts the question and later ones
    // share its answer.
    m_waiting << std::move(done);
    if (m_waiting.size() > 1) return; // already asking
    if (!m_bus.isConnected()) {
        settle(false);
        return;
    }
    // A bus that is slow to answer must not hold the window: both questions go out without
    // waiting, the second only when the portal is not running already.
    auto busCall = [](const char* method) {
        return QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", QLatin1String(method));
    };
    QDBusMessage owner = busCall("NameHasOwner");
    owner << kService;
    // A caller gets its answer after at most about four seconds, two for each question. The
    // watcher is a child of this object, so destroying the portal drops the callbacks still
    // waiting.
    auto* running = new QDBusPendingCallWatcher(m_bus.asyncCall(owner, 2000), this);
    connect(running, &QDBusPendingCallWatcher::finished, this, [this, busCall](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage r = w->reply();
        // An error or a timeout here is not yet a no: it leads to the second question, just as a
        // plain false does.
        if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() &&
            r.arguments().first().toBool()) {
            settle(true);
            return;
        }
        auto* startable =
            new QDBusPendingCallWatcher(m_bus.asyncCall(busCall("ListActivatableNames"), 2000), this);
        connect(startable, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* a) {
            a->deleteLater();
            const QDBusMessage names = a->reply();
            settle(names.type() == QDBusMessage::ReplyMessage && !names.arguments().isEmpty() &&
                   names.arguments().first().toStringList().contains(kService));
        });
    });
}

// The answer is stored and the queue emptied before any callback runs, so a callback that calls
// whenAvailable() again is answered at once and can't change the list being walked.
void FileChooserPortal::settle(bool available) {
    m_available = available;
    for (const auto& done : std::exchange(m_waiting, {}))
        done(available);
}

void FileChooserPortal::ask(const FileRequest& request, const QByteArray& folder, const QString& parentWindow,
                            Done done) {
    if (!m_bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    const bool save = request.kind == FileRequest::Kind::save;
    QVariantMap options;
    // The request's object path follows from the sender and this token; listening there before
    // asking means an answer that comes at once is not missed.
    const QString token = QStringLiteral("rurodida%1").arg(++m_next);
    // For the sender ":1.42" and the first request, the path listened on below ends in
    // "request/1_42/rurodida1": the colon is cut and dots become underscores. The counter keeps
    // requests of one object apart.
    options["handle_token"] = token;
    options["modal"] = true;
    if (!request.acceptLabel.isEmpty()) options["accept_label"] = request.acceptLabel;
    if (request.kind == FileRequest::Kind::openFiles) options["multiple"] = true;
    if (request.kind == FileRequest::Kind::folder) options["directory"] = true;
    if (!request.patterns.isEmpty()) {
        // Without a filter name the patterns serve as one: "*.json" and "*.txt" show as "*.json
        // *.txt".
        PortalFilter f{request.filterName.isEmpty() ? request.patterns.join(' ') : request.filterName, {}};
        for (const QString& p : request.patterns)
            f.rules.append({0, p});
        options["filters"] = QVariant::fromValue(QList<PortalFilter>{f});
    }
    // Folders go as bytes with a closing zero.
    if (!folder.isEmpty()) options["current_folder"] = QByteArray(folder + '\0');
    if (save && !request.name.isEmpty()) options["current_name"] = request.name;

    // The request is owned by this object until finish() deletes it, so destroying the portal
    // first means `done` is not called.
    auto* pending = new FileChooserPortalRequest(m_bus, std::move(done), this);
    QString sender = m_bus.baseService().mid(1);
    sender.replace('.', '_');
    pending->listen(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kChooser, save ? "SaveFile" : "OpenFile");
    call << parentWindow << request.title << options;
    // The ten seconds cover only the portal's reply with the request's path, not the time the
    // person takes to choose. As a child of `pending`, the watcher can't outlive the request its
    // lambda uses.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 10000), pending);
    connect(watcher, &QDBusPendingCallWatcher::finished, pending, [pending, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError())
            pending->finish(std::nullopt);
        else
            pending->listen(reply.value().path()); // an older portal picks its own path
    });
}

QList<QByteArray> FileChooserPortal::pathsOf(const QVariantMap& results) {
    QList<QByteArray> out;
    for (const QString& uri : results.value("uris").toStringList()) {
        const QUrl url = QUrl::fromEncoded(uri.toUtf8());
        if (!url.isLocalFile() && url.scheme() != QLatin1String("file")) continue;
        // Decoding the still encoded path gives raw bytes: "a%FFb" becomes the three bytes 61 FF
        // 62, where decoding to text first would lose the FF.
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty()) out << bytes;
    }
    return out;
}

FileChooserPortalRequest::FileChooserPortalRequest(const QDBusConnection& bus, FileChooserPortal::Done done,
                                                   QObject* parent)
    : QObject(parent), m_bus(bus), m_done(std::move(done)) {}

void FileChooserPortalRequest::listen(const QString& path) {
    // When the reply names the path already listened on, the subscription is left alone; after
    // finish() a late reply must not subscribe again.
    if (path == m_path || !m_done) return;
    if (!m_path.isEmpty())
        m_bus.disconnect(kService, m_path, kRequest, "Response", this, SLOT(response(uint, QVariantMap)));
    m_path = path;
    m_bus.connect(kService, m_path, kRequest, "Response", this, SLOT(response(uint, QVariantMap)));
}

void FileChooserPortalRequest::response(uint code, const QVariantMap& results) {
    // 0 chosen, 1 cancelled, anything else: the portal could not show a chooser.
    if (code == 0)
        finish(FileChooserPortal::pathsOf(results));
    else if (code == 1)
        finish(QList<QByteArray>());
    else
        finish(std::nullopt);
}

void FileChooserPortalRequest::finish(std::optional<QList<QByteArray>> paths) {
    // An error reply and a Response can both arrive; the first to get here wins and the other
    // finds no callback.
    if (!m_done) return;
    m_bus.disconnect(kService, m_path, kRequest, "Response", this, SLOT(response(uint, QVariantMap)));
    // The callback is moved out and the member cleared before the call, so a nested finish() does
    // nothing. deleteLater() is needed because this can run inside the object's own slot.
    const FileChooserPortal::Done done = std::move(m_done);
    m_done = nullptr;
    deleteLater();
    done(std::move(paths));
}
