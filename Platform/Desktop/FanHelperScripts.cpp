#include "Platform/Desktop/FanHelperScripts.h"

#include "Platform/Desktop/FanHelperPaths.h"

namespace P = Platform::FanHelperPaths;

namespace {
// Every script starts from a known search path and file mode whatever the elevation hands down.
constexpr const char* kPrologue = "set -u\n"
                                  "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                                  "export PATH\n"
                                  "umask 022\n"
                                  "root=$1\n";
} // namespace

QString Platform::FanHelperScripts::unitText() {
    return QStringLiteral("[Unit]\n"
                          "Description=Rurodida fan helper\n"
                          "\n"
                          "[Service]\n"
                          "Type=simple\n"
                          "ExecStart=%1\n"
                          "Environment=RURODIDA_FAN_SOCKET=%2\n"
                          "Restart=always\n"
                          "RestartSec=1\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=multi-user.target\n")
        .arg(QLatin1String(P::kInstalledHelper), QLatin1String(P::kSocket));
}

QString Platform::FanHelperScripts::installScript() {
    // The unit is written line by line from text fixed here; every line is free of single quotes.
    QString unitLines;
    for (const QString& line : unitText().split('\n')) {
        if (!unitLines.isEmpty()) unitLines += ' ';
        unitLines += '\'' + line + '\'';
    }
    unitLines.chop(3); // the empty element after the last line feed

    QString s = QLatin1String(kPrologue);
    s += QStringLiteral(
             "shipped=$2\n"
             "digest=$3\n"
             "dir=\"$root%1\"\n"
             "helper=\"$root%2\"\n"
             "unitdir=\"$root/etc/systemd/system\"\n"
             "unit=\"$root%3\"\n"
             "changed=0\n"
             "fail() { if [ \"$changed\" = 1 ]; then exit 4; fi; exit 3; }\n"
             // Ownership is root's on the system itself; under an install root it is the caller's.
             "own() { [ -n \"$root\" ] || chown root:root \"$1\"; }\n"
             // Root never writes through a link it did not make.
             "for d in \"$dir\" \"$unitdir\"; do [ ! -L \"$d\" ] || fail; done\n"
             "mkdir -p \"$dir\" \"$unitdir\" || fail\n"
             "own \"$dir\" && chmod 0755 \"$dir\" || fail\n"
             // The copy is made into the root-owned folder first and checked there, so the file
             // root will run is the one that was checked. It stays private to root (mktemp's
             // 0600) until its digest matched: no one runs or reads a copy that is not ours.
             "tmp=$(mktemp \"$dir/.helper.XXXXXX\") || fail\n"
             "if ! cp -- \"$shipped\" \"$tmp\" || ! own \"$tmp\" || ! chmod 0600 \"$tmp\"; then rm -f "
             "\"$tmp\"; fail; fi\n"
             "sum=$(sha256sum < \"$tmp\") || { rm -f \"$tmp\"; fail; }\n"
             "sum=${sum%% *}\n"
             "if [ -z \"$digest\" ] || [ \"$sum\" != \"$digest\" ]; then rm -f \"$tmp\"; exit 5; fi\n"
             "chmod 0755 \"$tmp\" || { rm -f \"$tmp\"; fail; }\n"
             "utmp=$(mktemp \"$unitdir/.rurodida-fan-helper.XXXXXX\") || { rm -f \"$tmp\"; fail; }\n"
             "if ! printf '%s\\n' %4 > \"$utmp\" || ! own \"$utmp\" || ! chmod 0644 \"$utmp\"; then\n"
             "  rm -f \"$tmp\" \"$utmp\"; fail\n"
             "fi\n"
             "[ -n \"$root\" ] || systemctl stop %5 2>/dev/null\n"
             "changed=1\n"
             "mv -f -- \"$tmp\" \"$helper\" || { rm -f \"$tmp\" \"$utmp\"; fail; }\n"
             "mv -f -- \"$utmp\" \"$unit\" || { rm -f \"$utmp\"; fail; }\n"
             "if [ -z \"$root\" ]; then\n"
             "  systemctl daemon-reload && systemctl enable --now %5 || fail\n"
             "fi\n"
             "exit 0\n")
             .arg(QLatin1String(P::kInstalledHelperDir), QLatin1String(P::kInstalledHelper),
                  QLatin1String(P::kUnitFile), unitLines, QLatin1String(P::kUnitName));
    return s;
}

QStringList Platform::FanHelperScripts::installParameters(const QString& root, const QString& shippedHelper,
                                                          const QString& digest) {
    return {root, shippedHelper, digest};
}

QString Platform::FanHelperScripts::removeScript() {
    QString s = QLatin1String(kPrologue);
    s += QStringLiteral("[ -n \"$root\" ] || systemctl disable --now %1 2>/dev/null\n"
                        "rm -f -- \"$root%2\" \"$root%3\" \"$root%4\" \"$root%5\"\n"
                        "rmdir -- \"$root%6\" 2>/dev/null\n"
                        "[ -n \"$root\" ] || systemctl daemon-reload 2>/dev/null\n"
                        "exit 0\n")
             .arg(QLatin1String(P::kUnitName), QLatin1String(P::kUnitFile),
                  QLatin1String(P::kInstalledHelper), QLatin1String(P::kSocket), QLatin1String(P::kStateFile),
                  QLatin1String(P::kInstalledHelperDir));
    return s;
}

QStringList Platform::FanHelperScripts::removeParameters(const QString& root) {
    return {root};
}
