#include "FanHelper/ConsoleUser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

constexpr int kTimeoutMs = 1000;
const QString kService = QStringLiteral("org.freedesktop.login1");

// A property whose value is a (string or uint, object path) pair, as the seat and session give.
template <typename First>
std::optional<std::pair<First, QDBusObjectPath>> pairProperty(const QString& path, const QString& iface,
                                                              const QString& name) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, "org.freedesktop.DBus.Properties", "Get");
    call << iface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariant v = reply.arguments().at(0).value<QDBusVariant>().variant();
    if (!v.canConvert<QDBusArgument>()) return std::nullopt;
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::StructureType) return std::nullopt;
    First first{};
    QDBusObjectPath second;
    arg.beginStructure();
    arg >> first >> second;
    arg.endStructure();
    return std::pair{first, second};
}

} // namespace

std::optional<uid_t> ConsoleUser::uid() {
    const auto session = pairProperty<QString>("/org/freedesktop/login1/seat/seat0",
                                               "org.freedesktop.login1.Seat", "ActiveSession");
    if (!session || session->first.isEmpty() || session->second.path() == "/") return std::nullopt;
    const auto user = pairProperty<uint>(session->second.path(), "org.freedesktop.login1.Session", "User");
    if (!user) return std::nullopt;
    return uid_t(user->first);
}
