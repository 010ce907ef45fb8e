/*
 * Presents the checkup engine to QML as properties and plain maps, holding no copy of the engine's
 * data. Reads go through engine(), and the engine's change signals are passed on as this object's
 * own, which makes bound screens read again. Actions such as run or a manual verdict travel the
 * other way, straight into the engine. The static functions that build the rows, headline and
 * summary work from a report and a time handed to them, so they need no engine.
 */
#include "CheckupPageModel.h"

#include "CheckupExport.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/Checkup/CheckupEngine.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Navigation/Section.h"
#include "Views/Components/Sheets.h"
#include "Views/SharedForQml.h"

#include <QDesktopServices>
#include <QJSEngine>
#include <QVariantList>

namespace {
using Status = CheckItem::Status;

QString colourName(Status s) {
    switch (s) {
    case Status::pass:
        return QStringLiteral("good");
    case Status::warn:
        return QStringLiteral("warn");
    case Status::fail:
        return QStringLiteral("bad");
    case Status::info:
        break;
    }
    return QStringLiteral("secondary");
}

// InspectionPageModel::checkupCells finds rows by the title key written here, so renaming it would
// empty that list without a build error. A missing section, or one fromRawValue does not know,
// gives an empty chevron.
QVariantMap row(const CheckItem& i) {
    const auto section = i.section ? Section::fromRawValue(*i.section) : std::nullopt;
    return {{"id", i.id.toString()},
            {"title", i.title},
            {"value", i.value},
            {"detail", i.detail},
            {"status", CheckItem::rawValue(i.status)},
            {"colour", colourName(i.status)},
            {"chevron", section ? section->caseName() : QString()},
            // A serial that could not be read has nothing to hide.
            {"maskable", i.title == QLatin1String("Serial number") && !i.value.isEmpty() &&
                             i.detail != CheckupSteps::notCheckedDetail()}};
}

QVariantList rowsOf(const QList<CheckItem>& items) {
    QVariantList out;
    for (const CheckItem& i : items)
        out << row(i);
    return out;
}

QString plural(qsizetype n, const char* word) {
    return Fmt::count(n, QLatin1String(word));
}
} // namespace

// Made on first use and not deleted, so the reference stays valid for every caller until the
// process ends.
CheckupPageModel& CheckupPageModel::shared() {
    static CheckupPageModel* bridge = new CheckupPageModel;
    return *bridge;
}

CheckupPageModel* CheckupPageModel::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

CheckupPageModel::CheckupPageModel(QObject* parent) : QObject(parent) {
    setEngine(&CheckupEngine::shared());
    Settings::shared().watch({SettingKey::privacyShowSerial}, this, [this] { emit privacyChanged(); });
}

CheckupEngine& CheckupPageModel::engine() const {
    // m_engine is a QPointer and turns null when its engine is destroyed; reads then fall back to
    // the shared engine instead of a dangling one.
    return m_engine ? *m_engine : CheckupEngine::shared();
}

void CheckupPageModel::setEngine(CheckupEngine* e) {
    // The old engine is cut off first, otherwise its signals would still refresh the screen for
    // data it no longer shows.
    if (m_engine) disconnect(m_engine, nullptr, this, nullptr);
    m_engine = e;
    for (auto signal : {&CheckupEngine::runningChanged, &CheckupEngine::stepChanged,
                        &CheckupEngine::progressChanged, &CheckupEngine::includeSpeedTestChanged})
        connect(e, signal, this, &CheckupPageModel::stateChanged);
    connect(e, &CheckupEngine::reportChanged, this, &CheckupPageModel::reportChanged);
    connect(e, &CheckupEngine::manualTestsChanged, this, &CheckupPageModel::manualTestsChanged);
    // The new engine may already hold a report, so its properties are announced once without
    // waiting for a change.
    emit reportChanged();
    emit stateChanged();
    emit manualTestsChanged();
}

bool CheckupPageModel::running() const {
    return engine().running();
}
QString CheckupPageModel::step() const {
    return engine().step();
}
double CheckupPageModel::progress() const {
    return engine().progress();
}
bool CheckupPageModel::hasReport() const {
    return engine().hasReport();
}
bool CheckupPageModel::includeSpeedTest() const {
    return engine().includeSpeedTest();
}
void CheckupPageModel::setIncludeSpeedTest(bool on) {
    engine().setIncludeSpeedTest(on);
}
bool CheckupPageModel::showSerialByDefault() const {
    return Settings::shared().boolean(SettingKey::privacyShowSerial);
}

QVariantMap CheckupPageModel::manualTests() const {
    return engine().manualTestsValue();
}

void CheckupPageModel::setManualTest(const QString& name, const QVariant& passed) {
    engine().setManualTestValue(name, passed);
}

void CheckupPageModel::resetManualTests() {
    engine().resetManualTests();
}

void CheckupPageModel::run() {
    engine().run();
}

void CheckupPageModel::exportReport() {
    const auto& r = engine().report();
    if (!r) return;
    CheckupExport::run(
        *r, m_open ? m_open : [](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

QVariantMap CheckupPageModel::report() const {
    // Built at every read, so a screen opened later says how long ago the report was made.
    const auto& r = engine().report();
    return r ? rows(*r, QDateTime::currentDateTime()) : QVariantMap();
}

QString CheckupPageModel::verdict(const CheckupReport& r) {
    // One failure decides the headline whatever the warnings. With no failures, 0 warnings is
    // excellent, 1 to 3 give minor notes, and 4 or more give a few things to fix.
    const qsizetype fails = r.failures().size(), warns = r.warnings().size();
    if (fails > 0) return QStringLiteral("Some problems found");
    if (warns > 3) return QStringLiteral("Mostly healthy, a few things to fix");
    if (warns == 0) return QStringLiteral("Excellent condition");
    return QStringLiteral("Healthy, with minor notes");
}

QString CheckupPageModel::summary(const CheckupReport& r, const QDateTime& now) {
    return plural(r.failures().size(), "problem") + " · " + plural(r.warnings().size(), "warning") +
           " · checked " + Fmt::relativeDate(r.date, now);
}

QVariantMap CheckupPageModel::rows(const CheckupReport& r, const QDateTime& now) {
    const QList<CheckItem> failures = r.failures(), warnings = r.warnings();
    QVariantList groups;
    // factsOnly stays true only when a group has items and all of them are info: info, info is
    // shown as secondary, while info, pass takes the colour of worst(). An empty group starts as
    // false and takes worst() too.
    for (const CheckGroup& g : r.groups) {
        // A card of plain facts carries no verdict's colour.
        bool factsOnly = !g.items.isEmpty();
        for (const CheckItem& i : g.items)
            factsOnly = factsOnly && i.status == Status::info;
        groups << QVariantMap{{"title", g.title},
                              {"symbol", g.symbol},
                              {"tint", factsOnly ? QStringLiteral("secondary") : colourName(g.worst())},
                              {"items", rowsOf(g.items)}};
    }
    QVariantList tests;
    for (auto it = r.manualTests.begin(); it != r.manualTests.end(); ++it)
        tests << QVariantMap{{"name", it.key()}, {"passed", it.value()}};
    // Failures outrank warnings for the ring, so 1 failure with 5 warnings is bad, and they also
    // come first in the attention list.
    return {{"score", r.score()},
            {"ring", !failures.isEmpty()   ? "bad"
                     : !warnings.isEmpty() ? "warn"
                                           : "good"},
            {"verdict", verdict(r)},
            {"summary", summary(r, now)},
            {"attention", rowsOf(failures + warnings)},
            {"groups", groups},
            {"tests", tests}};
}

void CheckupPageModel::confirmDiskTest(std::function<void(bool)> answer) {
    // The chosen number is the button's place in the list counted from 0, so 1 is Run Disk Test;
    // any other number answers false.
    Sheets::ask({QStringLiteral("Run the disk speed test?"),
                 QStringLiteral("This checkup was started from a link. Its disk speed test writes a 1 GB "
                                "file and reads it back, which takes about 10 seconds."),
                 {QStringLiteral("Skip Disk Test"), QStringLiteral("Run Disk Test")},
                 false},
                [answer = std::move(answer)](int chosen) { answer(chosen == 1); });
}
