#pragma once
// The application's side of the fan helper: its socket exchange, whether it is installed, and
// its installation and removal through the administrator prompt, with what each outcome says.
#include "Platform/Desktop/FanHelperPaths.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace FanHelperLink {
using Sender = std::function<std::optional<QJsonObject>(const QJsonObject&)>;

// The installed helper's socket; the application never follows an override of it.
inline constexpr const char* kSocketPath = Platform::FanHelperPaths::kSocket;

// Blocks for at most the socket's 2-second time-outs per read and write. None when there is no
// helper, the exchange failed, or what came back is not a JSON object.
std::optional<QJsonObject> send(const QJsonObject& request);
// The same exchange on another socket (the helper's own tests start it elsewhere).
std::optional<QJsonObject> send(const QJsonObject& request, const QString& socketPath);

// The SHA-256 of the helper shipped beside this build, set once at start by the program.
void setBuildDigest(const QString& digest);
QString buildDigest();

// `root` is empty for the system itself (tests install elsewhere).
bool installed(const QString& root);
// The first of the candidates that is an executable file; empty when none is.
QString shippedHelper(const QStringList& candidates);

struct Outcome {
    bool ok = false;       // the script did its job
    bool answered = false; // the helper answered afterwards
    QString message;
};
struct Install {
    QString root, shipped, digest;
    QStringList elevation;
    int answerWaitMs = 1000; // between the installation and the status probe
};
// Blocking: the prompt, the script and the helper's first answer.
Outcome install(const Install& how, const Sender& send);
// Blocking: every fan back to automatic, then the prompt and the removal.
Outcome remove(const QString& root, const QStringList& elevation, const Sender& send);

namespace Text {
inline constexpr const char* missing = "The fan helper is missing from this copy of Rurodida.";
inline constexpr const char* notAnswering = "The fan helper isn't answering. Fans stay under the system's "
                                            "control. Try reinstalling it in Settings → Advanced.";
inline constexpr const char* installFirst =
    "Install the fan helper first — without it, the system keeps controlling the fans.";
} // namespace Text
} // namespace FanHelperLink
