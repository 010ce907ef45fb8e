#pragma once
// The environment the check programs start the real application in: a fresh home with its own
// XDG folders (the runtime one private, as a session's is), headless and without a session bus.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

inline QProcessEnvironment freshEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    // Only a sound server of the session's own runtime folder, which has none.
    env.insert("PULSE_SERVER", "unix:" + home + "/run/pulse/native");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("RURODIDA_OFFLINE", "1");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return env;
}
