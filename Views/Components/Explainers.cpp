/*
 * Finds the help text for a screen title in a built-in table and decides whether a header shows
 * it. The ScreenExplainers functions hold the rules and use std::optional to tell "no text" from a
 * text; the Explainers methods wrap them for QML, where a missing text becomes an empty string. A
 * header's request runs from Explainers::explanation(), which reads the setting, to
 * ScreenExplainers::explanation(), and on to the table only when explanations are on and no
 * explainer was given. The table is built on first use and not changed afterwards.
 */
#include "Views/Components/Explainers.h"

#include "Core/Base/Settings.h"
#include "Platform/Kernel/LinuxSystemInfo.h"

#include <QHash>
#include <QVariant>

namespace {
// A function-local static: built once at the first call, even with several threads, and handed out
// by const reference, so a lookup does not copy the table. Titles match exactly, case and
// punctuation included: "CPU & Memory" finds its text, "CPU and Memory" finds none. A renamed
// screen therefore needs its key renamed too, or its explanation disappears without an error. Were
// a key listed twice, the later entry would replace the earlier one and count() would come out
// lower than the number of entries written.
const QHash<QString, QString>& table() {
    // Keyed by the sidebar titles; "File Tools" has no entry of its own.
    static const QHash<QString, QString> t = {
        {QStringLiteral("Overview"),
         QStringLiteral(
             "This is your computer's dashboard: a health score, then one card per part of the "
             "system. Every card is live and clickable — click one to see the details. Green means "
             "fine, orange means worth a look, red means act now.")},
        {QStringLiteral("Processes"),
         QStringLiteral("Everything running right now, grouped by app. “System” items are part of the system "
                        "and are supposed to be there. An app using a lot of CPU for a moment is normal; the "
                        "same app using it for many minutes is worth investigating.")},
        {QStringLiteral("CPU & Memory"),
         QStringLiteral(
             "Memory pressure is how hard the system is working to fit everything in RAM. Green is "
             "fine even if “used” looks high — the system uses spare RAM as a cache on purpose. "
             "Per-core bars show how busy each processor thread is; one busy core is normal while "
             "a single app works.")},
        {QStringLiteral("GPU"),
         QStringLiteral("The GPU draws everything you see — windows, video, games. It stays near idle most "
                        "of the time, which is normal. Heavy use is expected during video export, games or "
                        "when several displays are connected.")},
        {QStringLiteral("Temperatures & Fans"),
         QStringLiteral("Temperatures come from sensors inside your computer; fans spin faster when it works "
                        "harder. Warm under load is normal — the system slows the computer down long before "
                        "anything can be damaged. Fan speed is controlled by the system unless you change it "
                        "on this screen.")},
        {QStringLiteral("Network"),
         QStringLiteral(
             "This is live traffic, not a monthly total: download is data coming in (video, "
             "updates, backups), upload is data going out (photos, calls, cloud sync). “Data used” "
             "is what the system has counted for this computer, kept separately for Wi-Fi and "
             "cables — there is no data cap on a computer, so it is here to satisfy curiosity, not "
             "to warn you. “Connection quality” pings your router and the internet while this "
             "screen is open: latency is how long a round trip takes, jitter is how much it "
             "wobbles, and both matter more than raw speed for video calls. Per-app and "
             "per-connection figures come from samplers that only run while this screen is open.")},
        {QStringLiteral("Wi-Fi & Speed Test"),
         QStringLiteral(
             "Signal strength (RSSI) is how loudly your router reaches your computer; noise is how "
             "busy the airwaves are — what matters is the gap between them. “Saved networks” are "
             "the ones your computer remembers: Rurodida can ask the system for one password at a "
             "time (the system shows its own permission prompt first, and the password is never "
             "saved or sent anywhere). The scan at the bottom shows which channels your neighbours "
             "are using, so you can tell whether moving your router would help.")},
        {QStringLiteral("Battery"),
         QStringLiteral(
             "Health compares your battery's capacity to when it was new. Charger watts are what "
             "the adapter supplies right now; “going into battery” is the part that actually "
             "charges it — so a bit less than the adapter's rating is normal while the computer is "
             "working.")},
        {QStringLiteral("Sound"),
         QStringLiteral("Playback and recording devices, their volume and balance. Changing the volume here "
                        "is the same as changing it in the menu bar. Per-app volume lets one app be quieter "
                        "than another; it needs a recent version of the system.")},
        {QStringLiteral("Displays"),
         QStringLiteral("Every screen connected to your computer, with resolution, refresh rate and "
                        "brightness. Changing resolution or refresh rate shows a “Keep this?” prompt and "
                        "reverts by itself if you don't confirm, exactly like the system settings.")},
        {QStringLiteral("Bluetooth Devices"),
         QStringLiteral("Battery levels for Bluetooth accessories, straight from the device — AirPods report "
                        "left, right and case separately. Connect, disconnect, forget or pair devices from "
                        "here, and give each one its own low-battery level. Levels are recorded while this "
                        "screen is open, so “History” shows the last seven days.")},
        {QStringLiteral("Keep Awake"),
         QStringLiteral("Your computer normally goes to sleep after a while to save power. Keep Awake holds "
                        "it open — useful for downloads, presentations or long tasks — and lets it sleep "
                        "again when the timer ends, or when the battery gets low.")},
        {QStringLiteral("Quick Toggles"),
         QStringLiteral("Small switches for things the system hides several clicks deep: dark mode, hidden "
                        "files, ejecting disks, cleaning the screen. Every toggle is reversible and nothing "
                        "is deleted.")},
        {QStringLiteral("Storage"),
         QStringLiteral("This is what is actually using your disk, drawn as pictures. Every shape is "
                        "clickable and opens that folder inside Rurodida. Grey “System” space is mostly "
                        "snapshots and caches — useful, not junk to delete.")},
        {QStringLiteral("SSD Health"),
         QStringLiteral(
             "SSDs wear out gradually as data is written. “Life left” comes from the drive's own health "
             "data. A drive with plenty of life left can still be old — this measures wear, not age.")},
        {QStringLiteral("Cleanup"),
         QStringLiteral("Rurodida finds files that are safe to remove and shows you exactly what they are "
                        "before touching anything. Everything goes to the Trash, so you can put it back if "
                        "you change your mind.")},
        {QStringLiteral("Similar Photos"),
         QStringLiteral("Groups of nearly identical photos — bursts, duplicates and edited copies. You "
                        "choose which one to keep; nothing is ever deleted automatically.")},
        {QStringLiteral("Apps & Uninstaller"),
         QStringLiteral(
             "Every app on your computer with its size and the last time you opened it. Removing "
             "an app also offers to remove the small files it leaves behind in your home folder.")},
        {QStringLiteral("App Updates"),
         QStringLiteral(
             "Outdated apps can be slower and less secure. This checks the apps that publish their own "
             "update information, without needing an account or sending anything about you.")},
        {QStringLiteral("Security Check"),
         QStringLiteral(
             "These are the system's own protection switches. Disk encryption keeps your files safe if "
             "the computer is lost, the firewall blocks incoming connections, and Secure Boot stops "
             "anyone from tampering with how the system starts. "
             "Fixes here use the system's standard password prompt, and Rurodida never stores your "
             "password.")},
        {QStringLiteral("Malware Check"),
         QStringLiteral("This looks for adware and unwanted background items in the places computer malware "
                        "actually hides — autostart entries, browser extensions, installers you ran. It is a "
                        "check, not a full antivirus: no tool on any computer can promise that.")},
        {QStringLiteral("Startup Items"),
         QStringLiteral("These are things that start on their own when you log in or when your computer "
                        "boots. Some are useful (backup tools, drivers), some just slow you down. Disabling "
                        "is reversible.")},
        {QStringLiteral("Ports & Servers"),
         QStringLiteral(
             "A “port” is an open door an app listens on for connections. Development servers you "
             "started yourself are worth stopping when you finish; the system services listed here "
             "are normal.")},
        {QStringLiteral("Computer Info"),
         QStringLiteral("The specs of this computer: model, chip, memory, serial number, storage and system "
                        "version. Handy when you're selling, buying, or asking for support.")},
        {QStringLiteral("History"),
         QStringLiteral("Rurodida writes one summary line every minute while it's running: CPU, memory, "
                        "network, disk and battery. Nothing leaves your computer — the file lives in your "
                        "data folder. Gaps mean the app wasn't running.")},
        {QStringLiteral("Alerts"),
         QStringLiteral(
             "Instead of watching charts, let Rurodida tell you when something needs attention. Rules are "
             "checked in the background, and everything that has already happened is listed below.")},
        {QStringLiteral("Complete Checkup"),
         QStringLiteral(
             "One button runs every check in Rurodida and gives you a single score plus a report "
             "you can save or share. Use it on your own computer, or on a used computer before you "
             "buy it.")},
        {QStringLiteral("Used Computer Inspection"),
         QStringLiteral(
             "A guided inspection for buying or selling a used computer: activation lock, previous "
             "owners, hidden management profiles, plus tests for the screen, keyboard, speakers "
             "and ports.")},
        {QStringLiteral("Backup"),
         QStringLiteral("A backup tool keeps regular copies so you can go back in time or move to a new "
                        "computer. This screen shows whether backups are really running — many people only "
                        "find out they aren't when they need them.")},
        {QStringLiteral("Stress Test"),
         QStringLiteral(
             "Puts your computer under heavy load on purpose to see how it copes: how hot it gets, "
             "how loud the fans go, and whether it slows itself down. Everything stops on its own, "
             "and you can stop it at any time.")},
        {QStringLiteral("Troubleshooter"),
         QStringLiteral(
             "One-click fixes for the small things that go wrong: a stuck file manager, a wedged "
             "menu bar, a broken network cache. Each one explains what it does before it runs, and "
             "all of them are safe.")},
        {QStringLiteral("Share Card"),
         QStringLiteral("Makes a picture of your computer's specs and health that you can post or send to "
                        "someone. The image is created on your computer — nothing is uploaded anywhere.")},
        {QStringLiteral("Settings"),
         QStringLiteral(
             "Every option in one place. Changes take effect immediately; nothing needs a restart.")},
    };
    // The reference stays good until the program ends, and it is the same hash each time. That
    // lets text() compare iterators taken from two separate table() calls.
    return t;
}
} // namespace

// Answers with a copy, so the one text that depends on the hardware can be reworded without
// touching the shared table. That rewording searches for two words exactly as they stand in the
// "Bluetooth Devices" entry; if the sentence changes there, the search must change with it, or
// nothing is replaced. A title without an entry gives nullopt: "File Tools" gives none, "Battery"
// gives its paragraph.
std::optional<QString> ScreenExplainers::text(const QString& title) {
    // constFind() keeps a missing entry recognisable. Indexing the const hash would return an
    // empty string for an unknown title and blur "no entry" with "empty text".
    auto it = table().constFind(title);
    // Has to come before the iterator is dereferenced, since the end iterator points at no entry.
    if (it == table().constEnd()) return std::nullopt;
    // Only the maker's own earbuds go by the maker's name.
    if (title == QLatin1String("Bluetooth Devices") && !Platform::isAppleHardware())
        return QString(*it).replace(QLatin1String("AirPods report"), QLatin1String("earbuds report"));
    // The entry as written: for the other titles, and for "Bluetooth Devices" on the maker's own
    // hardware.
    return *it;
}

// Counts distinct titles. The hash's size is a qsizetype, and a few dozen entries fit an int with
// ease.
int ScreenExplainers::count() {
    return int(table().size());
}

// The order of the steps is the rule: the switch, then the given explainer, then the table. With
// title "Battery", enabled and explainer "Hi" give "Hi"; enabled and no explainer give the table's
// paragraph; switched off gives nothing in either case. With title "File Tools" and no explainer
// the result is nothing even when enabled. The switch comes in as a parameter, so this function
// reads no setting itself and can be called with either value.
std::optional<QString> ScreenExplainers::explanation(bool enabled, const std::optional<QString>& explainer,
                                                     const QString& title) {
    // Comes first, so a screen's own explainer is hidden too while explanations are off, and no
    // lookup is made.
    if (!enabled) return std::nullopt;
    // Asks whether an explainer was given, not whether it has any text. With explainer "" and
    // title "Battery", t holds "" and the next line turns that into nothing; the table's paragraph
    // does not step in. Passing an empty string is thus a way for a screen to show no explanation.
    std::optional<QString> t = explainer ? explainer : text(title);
    // t is tested before its content, because it holds nothing for a title without an entry and
    // must not be dereferenced then.
    if (t && t->isEmpty()) return std::nullopt;
    // From here a result that holds a value has at least one character.
    return t;
}

// A direct look into the table for QML, whatever the setting says. An unknown title gives an empty
// string, so the caller has only one type to handle.
QString Explainers::text(const QString& title) const {
    return ScreenExplainers::text(title).value_or(QString());
}

// Translates QML's arguments and the stored setting into the parameters of the plain function and
// leaves the decision to it. Three cases end in the same empty string: explanations switched off,
// an empty explainer, and no explainer for a title without an entry. QML cannot tell them apart
// here; ScreenExplainers::explanation() doesn't either, as it returns nullopt for all three.
QString Explainers::explanation(const QString& title, const QVariant& explainer) const {
    std::optional<QString> given;
    // QML's undefined arrives as an invalid variant and its null as a valid one holding null, so
    // both tests are needed. Without them toString() would give an empty string, which counts as
    // given and would suppress the table's text.
    if (explainer.isValid() && !explainer.isNull()) given = explainer.toString();
    return ScreenExplainers::explanation(Settings::shared().boolean(SettingKey::appearanceExplainers), given,
                                         title)
        .value_or(QString());
}
