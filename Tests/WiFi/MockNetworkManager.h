/*
 * Points a child process's system bus address at a private bus, so that a test's own connection
 * finds the mock there under NetworkManager's real service name.
 */
#pragma once
// Starts python3-dbusmock's NetworkManager template on a private bus and waits until it answers.
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <gtest/gtest.h>

// A failed ASSERT returns from this helper but not from its caller, which has to check
// HasFatalFailure() before going on.
inline void startNetworkManagerMock(QProcess& mock, const PrivateBus& bus, const QDBusConnection& conn) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The mock is started with --system, and this variable is what makes that mean the private
    // bus.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address);
    mock.setProcessEnvironment(env);
    mock.setStandardOutputFile(QProcess::nullDevice());
    mock.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "networkmanager"});
    ASSERT_TRUE(mock.waitForStarted(5000));
    ASSERT_TRUE(Wait::until(
        [&] { return conn.interface()->isServiceRegistered("org.freedesktop.NetworkManager").value(); },
        10000))
        << "python3-dbusmock did not start (scripts/install-deps installs it)";
}
