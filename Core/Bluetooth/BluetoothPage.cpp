/*
 * Keeps the devices page's state and turns it into the maps and lists that the QML draws. Readings
 * arrive through reload, which numbers each request and hands the newest result to publish. State
 * changes are announced with the changed signal, and updateLists answers it by rebuilding the
 * connected and paired lists from devicesList. Connect, disconnect and forget go through run,
 * which holds m_busy until the result is in, shows the result as a toast and schedules a delayed
 * reload. Opening and closing the add-device panel drives the agent and the scan of m_discovery.
 */
#include "Core/Bluetooth/BluetoothPage.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Bluetooth/BluetoothBatteryLog.h"
#include "Core/Bluetooth/BluetoothReader.h"
#include "Core/Bluetooth/DevicesPageRules.h"
#include "Core/Processes/KeyedListModel.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>

using namespace DevicesPageRules;

BluetoothPage::BluetoothPage(QObject* parent) : BluetoothPage(Options{}, parent) {}

BluetoothPage::BluetoothPage(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_discovery(new BluetoothDiscovery(this)),
      m_timer(new QTimer(this)) {
    // Empty callbacks get the real implementations here, so the rest of the class can call these
    // three without checking them. read and openSettings stay empty and are checked where they are
    // used.
    if (!m_options.perform) m_options.perform = BluetoothControl::perform;
    if (!m_options.setPower) m_options.setPower = BluetoothControl::setPower;
    if (!m_options.generalLevel) m_options.generalLevel = BluetoothThresholds::generalLevel;
    // With useArguments set, the settings replace whatever the caller put in preview, panel and
    // dump.
    if (m_options.useArguments) {
        // The panel and preview switches act at launch only: kept in the settings, a forget
        // confirmation would open on every launch.
        Settings& s = Settings::shared();
        m_options.preview = Settings::toText(s.argument(SettingKey::btPreview));
        m_options.panel = Settings::toText(s.argument(SettingKey::btPanel));
        m_options.dump = s.boolean(SettingKey::btDebug);
    }
    // The lists match old and new rows by the "id" entry, so devicesList has to fill it with
    // something stable for each device.
    const auto idOf = [](const QVariantMap& row) { return row.value(QStringLiteral("id")).toString(); };
    const auto asIs = [](const QVariantMap& row) { return row; };
    m_connectedList = std::make_unique<KeyedList<QVariantMap, QString>>(idOf, asIs);
    m_pairedList = std::make_unique<KeyedList<QVariantMap, QString>>(idOf, asIs);
    // The two lists refresh only through this signal: code that alters what devicesList returns
    // must emit changed, or the cards keep their old rows. Being connected first, it also runs
    // before handlers connected later.
    connect(this, &BluetoothPage::changed, this, &BluetoothPage::updateLists);
    m_timer->setInterval(m_options.reloadMs);
    connect(m_timer, &QTimer::timeout, this, &BluetoothPage::reload);
    connect(m_discovery, &BluetoothDiscovery::paired, this, &BluetoothPage::reload);
    // devicesList works out thresholds afresh on each call, so announcing a change is enough to
    // bring a new alert level onto the cards.
    Settings::shared().watch(
        {SettingKey::btLow.prefix, SettingKey::alertOn("btLow"), SettingKey::alertThreshold("btLow")}, this,
        [this] { emit changed(); });
}

BluetoothPage::~BluetoothPage() {
    // A reading still under way carries an older number and no longer matches.
    ++m_generation;
}

KeyedListModel* BluetoothPage::connectedDevices() const {
    return m_connectedList.get();
}

KeyedListModel* BluetoothPage::pairedDevices() const {
    return m_pairedList.get();
}

void BluetoothPage::updateLists() {
    QList<QVariantMap> connected, paired;
    for (const QVariant& row : devicesList()) {
        // Each device lands in exactly one list, so a device that connects leaves the paired list
        // in the same update.
        const QVariantMap map = row.toMap();
        (map.value(QStringLiteral("connected")).toBool() ? connected : paired).append(map);
    }
    m_connectedList->update(connected);
    m_pairedList->update(paired);
}

void BluetoothPage::start() {
    // The timer first fires after a whole interval, 60 seconds by default, so the first reading is
    // requested directly.
    reload();
    m_timer->start();
}

void BluetoothPage::stop() {
    m_timer->stop();
    // The log is saved here, so samples recorded while the page was shown don't wait for a later
    // save.
    BluetoothBatteryLog::shared().save();
    m_discovery->stopScan();
    m_discovery->cancelPairing();
    m_discovery->unregisterAgent();
}

void BluetoothPage::reload() {
    // The loading state appears only while there is nothing to show; with devices on screen a
    // periodic reload leaves them in place.
    if (m_devices.isEmpty() && !m_loading) {
        m_loading = true;
        emit changed();
    }
    // Each request takes the next number, and only the holder of the latest may publish. If
    // request 4 is still running when request 5 starts, the result of 4 is dropped even when it
    // arrives last.
    const quint64 generation = ++m_generation;
    QPointer<BluetoothPage> self = this;
    if (m_options.read) {
        // Injected readings still arrive later, as real ones do.
        BluetoothReading r = m_options.read();
        QTimer::singleShot(0, this, [self, r, generation] {
            if (self && generation == self->m_generation) self->publish(r);
        });
        return;
    }
    // The bus call waits for its answer, so it runs on a pool thread. Only the QPointer and the
    // number travel along, and the page itself is touched again on the main thread.
    QThreadPool::globalInstance()->start([self, generation] {
        const BluetoothReading r = BluetoothReader::read();
        SerialQueue::onMain([self, r, generation] {
            // A reading that began before a newer one is dropped, whichever finishes last.
            if (self && generation == self->m_generation) self->publish(r);
        });
    });
}

// Takes in one reading on the main thread. After a reading that was not measured, the earlier
// devices and controller values stay, while m_adapterPresent and the failure text tell the page
// that they are no longer current.
void BluetoothPage::publish(const BluetoothReading& r) {
    m_loading = false;
    m_failure = failureText(r.failure);
    m_failureKind = r.failure;
    m_adapterPresent = r.measured;
    if (r.measured) {
        m_controller = r.controller;
        if (m_options.preview == "off") m_controller.on = false;
        m_devices = applyPreview(r.devices, m_options.preview);
        // The log gets the devices as read, not m_devices, so preview values never enter the
        // battery history.
        BluetoothBatteryLog::shared().record(r.devices, QDateTime::currentDateTimeUtc());
    }
    applyDebugState();
    // The dump is written once per page, for the first published reading, whether or not it was
    // measured.
    if (m_options.dump && !m_didDump) {
        m_didDump = true;
        BluetoothControl::debugDump(r.devices, r.controller, r.measured);
    }
    emit changed();
}

// Opens the part of the page named by the panel option. It runs from publish because most choices
// need a device to point at, and the flag is set before anything else so that later reloads don't
// reopen what the user closed.
void BluetoothPage::applyDebugState() {
    if (m_didApplyDebug) return;
    m_didApplyDebug = true;
    const QString p = m_options.panel;
    if (p == "add") openAddPanel();
    if (p == "power") m_showPowerConfirm = true;
    if (m_devices.isEmpty()) return;
    if (p == "details") m_expanded.insert(m_devices.first().id());
    if (p == "history") m_history.insert(m_devices.first().id());
    if (p == "forget") {
        // Prefers the first device that is not connected and falls back to the first in the list.
        // With A and B connected and C only paired, the confirmation is for C.
        const BTDevice* target = &m_devices.first();
        for (const BTDevice& d : m_devices)
            if (!d.connected) {
                target = &d;
                break;
            }
        m_pending = {{"kind", "forget"}, {"id", target->id()}, {"name", target->name}};
    }
}

// The pointer leads into m_devices and holds only until publish replaces that list, so use it at
// once and keep the id for later. An unknown id gives null.
const BTDevice* BluetoothPage::device(const QString& id) const {
    for (const BTDevice& d : m_devices)
        if (d.id() == id) return &d;
    return nullptr;
}

// Combines the device's own level with the general one; the battery tones and the low-battery mark
// in devicesList both use this result.
int BluetoothPage::thresholdOf(const BTDevice& d) const {
    return threshold(BluetoothThresholds::level(d.id()), m_options.generalLevel());
}

bool BluetoothPage::permitted() const {
    return BluetoothControl::usageDescriptionPresent();
}

bool BluetoothPage::assume() const {
    return BluetoothControl::assumeForScreenshots();
}

QString BluetoothPage::previewText() const {
    return m_options.preview.isEmpty() ? QString() : debugBannerText(m_options.preview);
}

int BluetoothPage::connectedCount() const {
    int n = 0;
    for (const BTDevice& d : m_devices)
        n += d.connected ? 1 : 0;
    return n;
}

QVariantList BluetoothPage::alertOptions() const {
    QVariantList out;
    // Level 0 is the entry for following the general level; devicesList likewise counts a device
    // as having its own level only above 0.
    for (int level : BluetoothThresholds::options())
        out.append(QVariantMap{
            {"level", level},
            {"text", level == 0 ? QString("Use the general alert level") : QString::number(level) + "%"}});
    return out;
}

// Builds one complete row per device from the reading and from the page's own sets of open
// sections. As updateLists calls it on each change, costly parts belong behind a condition, as the
// history is.
QVariantList BluetoothPage::devicesList() const {
    QVariantList out;
    const BluetoothBatteryLog& log = BluetoothBatteryLog::shared();
    for (const BTDevice& d : m_devices) {
        const QString id = d.id();
        const int t = thresholdOf(d);
        QVariantList batteries;
        for (const BTBattery& b : d.batteries)
            batteries.append(
                QVariantMap{{"label", b.label}, {"level", b.level}, {"tone", barTone(b.level, t)}});
        const bool revealed = m_revealed.contains(id);
        QVariantList rows;
        const auto row = [&rows](const QString& key, const QString& value) {
            rows.append(QVariantMap{{"key", key}, {"value", value}});
        };
        row("Type", d.typeText());
        // Vendor, firmware and product ID appear only when known, while type, signal and status
        // are present in each card.
        if (const auto vendor = vendorRow(d)) row("Vendor", *vendor);
        if (d.firmware && !d.firmware->isEmpty()) row("Firmware", *d.firmware);
        if (d.productID && !d.productID->isEmpty()) row("Product ID", *d.productID);
        row("Signal", signalRow(d));
        row("Status", statusText(d, m_busy));
        const bool ownLevel = BluetoothThresholds::level(id) > 0;
        // The address is masked until its id is in m_revealed, and a revealed but empty one shows
        // a dash. historySeries reads the log only for open sections; closed ones get an empty
        // list.
        out.append(QVariantMap{
            {"id", id},
            {"name", d.name},
            {"connected", d.connected},
            {"typeText", d.typeText()},
            {"symbol", d.symbol()},
            {"batteries", batteries},
            {"batteryLow", batteryLow(d, t)},
            {"thresholdLabel", thresholdLabel(BluetoothThresholds::level(id), m_options.generalLevel())},
            {"ownLevel", ownLevel},
            {"hasAddress", !d.address.isEmpty()},
            {"address",
             revealed ? (d.address.isEmpty() ? QString("—") : d.address) : BTAddress::mask(d.address)},
            {"revealed", revealed},
            {"rows", rows},
            {"expanded", m_expanded.contains(id)},
            {"historyOpen", m_history.contains(id)},
            {"history", m_history.contains(id) ? historySeries(id) : QVariantList()},
            {"hasHistory", !d.batteries.isEmpty() || !log.labels(id).isEmpty()},
            {"disconnectMessage", disconnectMessage(d)},
        });
    }
    return out;
}

QVariantMap BluetoothPage::controllerMap() const {
    const auto orDash = [](const QString& s) { return s.isEmpty() ? QString("—") : s; };
    const auto pair = [](const QString& k, const QString& v) {
        return QVariantMap{{"key", k}, {"value", v}};
    };
    // The state checks m_adapterPresent first, because m_controller keeps the values of the last
    // measured reading and could still say "On" after the controller has gone.
    return {{"on", m_controller.on},
            {"hardware", QVariantList{pair("State", !m_adapterPresent ? "Not available"
                                                    : m_controller.on ? "On"
                                                                      : "Off"),
                                      pair("Chip", orDash(m_controller.chipset)),
                                      pair("Firmware", orDash(m_controller.firmware)),
                                      pair("Transport", orDash(m_controller.transport))}},
            {"computer",
             QVariantList{pair("Bluetooth address", BTAddress::mask(m_controller.address)),
                          pair("Visible to others", m_controller.discoverable ? "Yes (discoverable)" : "No"),
                          pair("Vendor", orDash(m_controller.vendor)),
                          pair("Devices paired", QString::number(m_devices.size()))}}};
}

QString BluetoothPage::pairingBlocked() const {
    switch (m_failureKind) {
    case BluetoothReading::Failure::noService:
        return "Nothing can be paired here while the Bluetooth service (BlueZ) isn't running.";
    case BluetoothReading::Failure::noController:
        return "Nothing can be paired here: this computer has no Bluetooth controller.";
    case BluetoothReading::Failure::none:
        break;
    }
    return {};
}

void BluetoothPage::setShowAddPanel(bool on) {
    if (on) return openAddPanel();
    closeAddPanel();
}

void BluetoothPage::setShowPowerConfirm(bool on) {
    m_showPowerConfirm = on;
    emit changed();
}

void BluetoothPage::openAddPanel() {
    // A second open request while the panel is shown must not register the agent or start the scan
    // again.
    if (m_showAddPanel) return;
    m_showAddPanel = true;
    // The agent is registered before the scan starts, so it is in place by the time a found device
    // can be paired.
    m_discovery->registerAgent();
    m_discovery->startScan();
    emit changed();
}

void BluetoothPage::closeAddPanel() {
    // The scan and the pairing end while the agent is still registered; the agent goes last.
    m_discovery->stopScan();
    m_discovery->cancelPairing();
    m_discovery->unregisterAgent();
    m_showAddPanel = false;
    emit changed();
    // Whatever was paired while the panel was open shows without a manual reload.
    reload();
}

// Starts one action and blocks further ones until its result is in. The device is a reference into
// m_devices, so nothing ahead of the perform call may replace that list.
void BluetoothPage::run(BluetoothControl::Action action, const BTDevice& d) {
    m_busy = d.id();
    emit changed();
    QPointer<BluetoothPage> self = this;
    m_options.perform(action, d, [self](const BluetoothControl::BTResult& result) {
        // The page may be gone by the time the action completes, hence the QPointer instead of a
        // plain this.
        if (!self) return;
        self->m_busy.clear();
        self->show(result);
        // The reload waits, 3 seconds by default, so that the reading shows the state after the
        // action has settled. With the page as context the timer dies with it.
        QTimer::singleShot(self->m_options.actionReloadMs, self, &BluetoothPage::reload);
    });
}

void BluetoothPage::connectDevice(const QString& id) {
    // An unknown id and a click during another action are both ignored without a message.
    if (const BTDevice* d = device(id); d && m_busy.isEmpty()) run(BluetoothControl::Action::connect, *d);
}

void BluetoothPage::askDisconnect(const QString& id) {
    m_pending = {{"kind", "disconnect"}, {"id", id}};
    emit changed();
}

void BluetoothPage::askForget(const QString& id) {
    // The name is stored with the question, so the confirmation can still show it if a reload
    // drops the device.
    const BTDevice* d = device(id);
    if (!d) return;
    m_pending = {{"kind", "forget"}, {"id", id}, {"name", d->name}};
    emit changed();
}

void BluetoothPage::cancelPending() {
    m_pending.clear();
    emit changed();
}

void BluetoothPage::confirmPending() {
    // While another action runs the question stays open, so the user can confirm it afterwards.
    if (!m_busy.isEmpty() || m_pending.isEmpty()) return;
    const QString kind = m_pending.value("kind").toString();
    // The device is looked up again by id, since readings may have replaced the list after the
    // question was asked. If it has disappeared, the question just closes.
    const BTDevice* d = device(m_pending.value("id").toString());
    m_pending.clear();
    if (!d) return emit changed();
    // Without an adapter there is nothing to remove the device from, so the user is sent to the
    // system settings. Disconnecting has no such detour.
    if (kind == "forget" && !adapterPresent()) {
        emit changed();
        return openSettings();
    }
    run(kind == "forget" ? BluetoothControl::Action::forget : BluetoothControl::Action::disconnect, *d);
}

void BluetoothPage::switchPower(bool on) {
    // The confirmation closes at once, before the outcome is known; success or failure then shows
    // as a toast. m_busy is not involved, as no single device is being acted on.
    m_showPowerConfirm = false;
    emit changed();
    QPointer<BluetoothPage> self = this;
    m_options.setPower(on, [self](const BluetoothControl::BTResult& result) {
        if (!self) return;
        self->show(result);
        QTimer::singleShot(self->m_options.powerReloadMs, self, &BluetoothPage::reload);
    });
}

void BluetoothPage::show(const BluetoothControl::BTResult& result) {
    m_toast = {{"ok", result.ok}, {"message", result.message}};
    // The timer compares against this copy, so it leaves a different, newer toast alone. With
    // message A at 0 seconds and B at 5, A's timer finds B at 12 and does nothing, and B goes at
    // 17.
    const QVariantMap shown = m_toast;
    emit changed();
    QTimer::singleShot(m_options.toastMs, this, [this, shown] {
        if (m_toast != shown) return;
        m_toast.clear();
        emit changed();
    });
}

void BluetoothPage::closeToast() {
    m_toast.clear();
    emit changed();
}

void BluetoothPage::toggle(const QString& set, const QString& id) {
    // Any name other than "history" or "revealed" falls to the expanded set.
    QSet<QString>& s = set == "history" ? m_history : set == "revealed" ? m_revealed : m_expanded;
    // remove tells whether the id was there: if so the section is now closed, otherwise it is
    // opened.
    if (!s.remove(id)) s.insert(id);
    emit changed();
}

void BluetoothPage::setAlertLevel(const QString& id, int level) {
    BluetoothThresholds::setOverride(id, level);
    emit changed();
}

void BluetoothPage::openSettings() {
    const bool opened =
        m_options.openSettings ? m_options.openSettings() : BluetoothControl::openSystemSettings();
    if (opened) return;
    const QString why = QStringLiteral("No Bluetooth settings program is installed here, so the system's "
                                       "Bluetooth settings can't open.");
    // The panel covers the page's banner: there its own status line says it.
    if (m_showAddPanel)
        m_discovery->setStatus(why);
    else
        show({false, why});
}

QVariantList BluetoothPage::historySeries(const QString& id) const {
    const BluetoothBatteryLog& log = BluetoothBatteryLog::shared();
    const QStringList labels = log.labels(id);
    // The window reaches back from now by the log's retention, which is in seconds.
    const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-BluetoothBatteryLog::retention);
    QVariantList out;
    for (int i = 0; i < labels.size(); ++i) {
        QVariantList samples;
        for (const LineSample& s : log.samples(id, labels[i], since, 220))
            samples.append(QVariant::fromValue(s));
        // A heading is asked for only when there are several batteries to tell apart.
        out.append(QVariantMap{
            {"label", labels[i]}, {"index", i}, {"samples", samples}, {"heading", labels.size() > 1}});
    }
    return out;
}
