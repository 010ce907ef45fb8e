/*
 * Wires the engine to lambdas that read the fixture's own fields, so a test changes the clock, the
 * trend or the devices and the engine sees it at its next call. The lambdas hold the fixture's
 * address, so it must not be moved while the engine lives. Defaults are registered before the
 * engine is built.
 */
#pragma once
// A fresh alert engine on its own settings file and log, with a hand-moved clock and a record of
// what it posted.
#include "Core/Alerts/AlertEngine.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

struct Posted {
    QString title, body, rule;
};

// Readings with nothing to report.
inline AlertEngine::Readings calm() {
    AlertEngine::Readings r;
    r.rootFree = 500e9;
    return r;
}

struct AlertFixture {
    QTemporaryDir dir;
    // Built from dir's path, so dir has to be declared first.
    Settings settings{dir.path() + "/settings.json"};
    QDateTime clock = QDateTime(QDate(2024, 5, 6), QTime(12, 0));
    QList<Posted> posted;
    int permissionAsks = 0;
    bool bundle = true;
    std::optional<double> trend;
    QList<AlertBTDevice> devices;
    // Declared last so that it is destroyed first, while the settings and fields it reads still
    // exist.
    std::unique_ptr<AlertEngine> engine;

    explicit AlertFixture(std::function<void(AlertEngine::Options&)> adjust = {}) {
        settings.registerDefaults(SettingDefaults::defaults());
        make(adjust);
    }
    void make(const std::function<void(AlertEngine::Options&)>& adjust = {}) {
        AlertEngine::Options o;
        o.settings = &settings;
        o.now = [this] { return clock; };
        o.logFile = log();
        o.hasBundle = [this] { return bundle; };
        o.post = [this](const QString& t, const QString& b, const QString& r) { posted.append({t, b, r}); };
        o.requestPermission = [this] { ++permissionAsks; };
        o.freeSpaceTrend = [this] { return trend; };
        o.freeSpaceSentence = [](double) { return QStringLiteral("Filling."); };
        o.bluetooth = [this] { return devices; };
        o.cores = [] { return 8.0; };
        o.publicAddressUrl = QUrl("http://127.0.0.1:9/");
        o.watchPath = false;
        // Runs after the defaults above, so a test can replace any of them.
        if (adjust) adjust(o);
        // Ends the old engine before the new one opens the same settings and log; assigning alone
        // would let both exist for a moment.
        engine.reset();
        engine = std::make_unique<AlertEngine>(o);
    }
    QString log() const { return dir.path() + "/alerts.json"; }
    void advance(double seconds) { clock = clock.addMSecs(qint64(seconds * 1000)); }
    // Only the system rules under test: everything slow switched off unless a test turns it on.
    void onlyRules(const QStringList& on) {
        // Writes every rule explicitly, so the registered defaults do not matter.
        for (const AlertRule& r : AlertRules::all())
            settings.set("alert." + r.id + ".on", on.contains(r.id));
    }
    QStringList titles() const {
        QStringList out;
        for (const AlertEvent& e : engine->events())
            out << e.title;
        return out;
    }
};
