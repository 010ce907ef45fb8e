#pragma once
// The administrator scripts that install and remove the fan helper as a systemd service. Their
// text is fixed; the only outside values (an install root, the shipped helper's path, the digest
// the application was built with) reach them as positional parameters, never as script text.
#include <QString>
#include <QStringList>

namespace Platform::FanHelperScripts {

// How the installation script ends. Any other status (the password prompt dismissed, the
// elevation refused) changed nothing.
enum InstallStatus {
    installed = 0,
    failedUnchanged = 3, // stopped before anything was replaced
    failedChanged = 4,   // stopped after the installed files were replaced
    digestMismatch = 5,  // the copy is not the helper this application was built with; removed
};

// The unit file the installation writes.
QString unitText();

// $1 install root ("" for the system itself: then files are owned by root and systemd is told),
// $2 the shipped helper, $3 its expected SHA-256 in lower-case hex.
QString installScript();
QStringList installParameters(const QString& root, const QString& shippedHelper, const QString& digest);

// $1 install root. Always succeeds once it runs.
QString removeScript();
QStringList removeParameters(const QString& root);

} // namespace Platform::FanHelperScripts
