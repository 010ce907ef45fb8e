#pragma once
// The application's fan control. This part is its end of the fan helper's socket: one request
// out, one reply back, on a fresh connection each time.
#include <QJsonObject>
#include <QString>
#include <optional>

class FanControl {
public:
    // The helper's fixed socket; the application never follows an override of it.
    static constexpr const char* kSocketPath = "/var/run/com.rurodida.fanhelper.sock";

    // Blocks for at most the socket's 2-second time-outs per read and write. None when there is
    // no helper, the exchange failed, or what came back is not a JSON object.
    static std::optional<QJsonObject> send(const QJsonObject& request);
    // The same exchange on another socket (the helper's own tests start it elsewhere).
    static std::optional<QJsonObject> send(const QJsonObject& request, const QString& socketPath);
};
