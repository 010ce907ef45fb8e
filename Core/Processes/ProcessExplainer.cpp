/*
 * Answers a process name with a title, a description and a flag for whether it may be quit. Two
 * tables hold rows of fixed text that build() turns into a lookup container keyed by name, and
 * found() reads them. explain() tries the exact tables first, then the Linux names and kernel
 * prefixes from System, and last a few loose patterns on the lowercased name, so a specific text
 * wins over a general one. The overload with the kernelThread flag runs that same chain and adds a
 * generic kernel text when it yields nothing. After the tables are built nothing here changes
 * state, so the result depends on the arguments alone.
 */
#include "Core/Processes/ProcessExplainer.h"

#include "Core/Processes/ProcessExplainerSystem.h"

// Shared by the tables here and the one in ProcessExplainerSystem.cpp. A row is written as name,
// title, detail, flag; the name becomes the key and the other three become the Entry. For example
// {"Dock", "Dock", "The Dock, ...", safe} is stored under "Dock" with safeToQuit true. Keep a name
// to one row per table, since a lookup hands back a single entry and a second row for the same
// name could not be reached as well.
ProcessExplainer::Table ProcessExplainer::build(std::initializer_list<Row> rows) {
    Table t;
    // The row count is known up front, so the container gets its room once instead of growing
    // during the inserts. The cast is there because size() is an unsigned size_t while Qt
    // containers count in signed qsizetype. Dropping the call would change the cost, not the
    // contents.
    t.reserve(qsizetype(rows.size()));
    // fromUtf8 decodes the literals into QStrings that own their text, so the finished table does
    // not depend on the rows. The braces fill Entry by position: title, detail, safeToQuit. Title
    // and detail have the same type, so swapping those two fields in Entry would still compile and
    // would silently swap the texts.
    for (const Row& r : rows)
        t.insert(QString::fromUtf8(r.name),
                 {QString::fromUtf8(r.title), QString::fromUtf8(r.detail), r.safe});
    // Returned by value, so the caller owns the table; the callers here keep it in a
    // function-local static and hand out references to that.
    return t;
}

namespace {
using ProcessExplainer::build;
using ProcessExplainer::Entry;
using ProcessExplainer::Table;

// Names for the last column of a row, so the tables read as words instead of true and false.
// "keep" means that safeToQuit is false, the same as Entry's default. It says nothing about
// whether the process would restart: a detail text may mention that separately.
constexpr bool safe = true, keep = false;

// First table that explain() consults, so a name that also appeared in more() or in the System
// table would be answered from here. The returned reference stays valid until the program shuts
// down, because the table is a static and is never replaced.
const Table& primary() {
    // Keys are compared whole and with their case: "mds" and "mds_stores" need separate rows, and
    // "finder" does not find "Finder". Both Chrome rows also fit the loose helper patterns in
    // explain(), but being listed here gives them their own wording. The language makes concurrent
    // first callers wait until this initialisation has finished, so no lock is needed around it.
    static const Table t = build({
        {"kernel_task", "The system core",
         "The heart of the system. High CPU often means it is deliberately slowing things down to keep your "
         "computer cool. Check temperatures and ventilation.",
         keep},
        {"WindowServer", "Draws everything on screen",
         "Composites every window you see. Usage goes up with more displays, transparency effects and "
         "animated content.",
         keep},
        {"mds", "Search index",
         "Keeps the search index up to date. Busy after big file changes or a system update.", keep},
        {"mds_stores", "Search index storage",
         "Writes the search index to disk. Heavy use settles once indexing has finished.", keep},
        {"mdworker_shared", "Search indexer",
         "Reads new and changed files for the search index. Many copies at once are normal.", keep},
        {"photoanalysisd", "Photo analysis",
         "Finds faces, places and scenes in your photo library. Busy after importing many photos.", keep},
        {"photolibraryd", "Photo library", "Manages your photo library and its syncing.", keep},
        {"bird", "Cloud documents", "Syncs your cloud documents. Busy while files upload or download.", keep},
        {"cloudd", "Cloud sync", "Syncs app data with your cloud account.", keep},
        {"backupd", "Backups", "Runs your backups. Heavy disk use is normal while a backup runs.", keep},
        {"softwareupdated", "System updates", "Looks for, downloads and prepares system updates.", keep},
        {"coreaudiod", "Sound", "Plays and records all sound. Restarting it fixes some audio glitches.",
         keep},
        {"bluetoothd", "Bluetooth", "Runs Bluetooth and the devices connected through it.", keep},
        {"launchd", "Starts everything",
         "The first process: it starts and watches every other one. Never quit it.", keep},
        {"loginwindow", "Your login session", "Manages your user session. Quitting it logs you out.", keep},
        {"Finder", "File manager",
         "The file manager, its windows and the desktop icons. It restarts automatically if quit.", safe},
        {"Dock", "Dock", "The Dock, Launchpad and Mission Control. It restarts automatically if quit.", safe},
        {"SystemUIServer", "Menu bar items",
         "Draws the system's menu bar items. It restarts automatically if quit.", safe},
        {"controlcenter", "Control Center", "The Control Center menu and its quick settings.", keep},
        {"trustd", "Certificate checks", "Checks certificates for secure connections and signed software.",
         keep},
        {"syspolicyd", "App security checks", "Checks apps before they open for the first time.", keep},
        {"XprotectService", "Malware scan",
         "The built-in malware scanner. Busy briefly when new files arrive.", keep},
        {"mediaanalysisd", "Media analysis",
         "Analyses photos and videos for search and recognition. It pauses while you work.", keep},
        {"nsurlsessiond", "Background downloads",
         "Downloads and uploads in the background for apps and the system.", keep},
        {"distnoted", "App messages", "Passes notifications between apps and system parts.", keep},
        {"hidd", "Keyboard and mouse", "Handles keyboards, mice and trackpads.", keep},
        {"powerd", "Power management", "Controls sleep, wake and battery behavior.", keep},
        {"corespotlightd", "App search index", "Indexes the content apps share with search.", keep},
        {"sharingd", "Sharing", "Handles sharing between nearby devices.", keep},
        {"airportd", "Wi-Fi", "Runs the Wi-Fi connection and scans for networks.", keep},
        {"Spotlight", "Search", "The search window and its results. It restarts when needed.", safe},
        {"Google Chrome Helper", "Chrome tab/extension", "A Chrome tab, extension or background task.", safe},
        {"Google Chrome Helper (Renderer)", "Chrome tab", "A single Chrome tab or extension.", safe},
        {"fileproviderd", "Cloud file provider", "Brings cloud storage files into the file manager.", keep},
        {"diskarbitrationd", "Disk mounting", "Mounts and unmounts disks and volumes.", keep},
        {"opendirectoryd", "User accounts", "Looks up users, groups and passwords.", keep},
        {"logd", "System log", "Collects the system's log messages.", keep},
        {"sysmond", "System stats", "Supplies statistics to monitoring tools, including this one.", keep},
        {"top", "Process sampler", "Used by Rurodida to read CPU and memory of every process.", keep},
        {"nettop", "Network sampler", "Used by Rurodida to measure per-app network traffic.", keep},
    });
    return t;
}

// Second table, read after primary() has missed. It is built separately on the first name that
// gets this far, so a run that asks only for names in primary() never builds it.
const Table& more() {
    // Some rows exist to get ahead of the patterns in explain(). Without its row
    // "com.apple.WebKit.GPU" would start with "com.apple.webkit" once lowercased and be called
    // "Web page", and "Slack Helper" would end in " helper" and get the generic "App helper" text.
    // Versioned names need rows of their own too: "python3" does not cover "python3.12".
    static const Table t = build({
        {"ReportCrash", "Crash reporter", "Writes a report when an app crashes. Busy right after a crash.",
         keep},
        {"spindump", "Hang reporter", "Records what an app was doing when it stopped responding.", keep},
        {"stackshot", "System snapshot", "Takes a snapshot of all processes for a diagnostic report.", keep},
        {"watchdogd", "Watchdog", "Restarts the system if it stops responding for too long.", keep},
        {"kextd", "Driver loader", "Loads and checks kernel extensions.", keep},
        {"kernelmanagerd", "Driver manager", "Loads drivers and kernel extensions when needed.", keep},
        {"thermalmonitord", "Heat monitor",
         "Watches temperatures and slows the computer down when it gets too hot.", keep},
        {"corebrightnessd", "Display brightness", "Adjusts screen brightness and colour temperature.", keep},
        {"backboardd", "Touch and display events", "Passes display and input events to apps.", keep},
        {"runningboardd", "App lifecycle", "Decides which apps may run in the background and how much.",
         keep},
        {"launchservicesd", "App registry", "Knows which app opens which kind of file.", keep},
        {"lsd", "App registry helper", "Keeps the list of installed apps and file types.", keep},
        {"coreservicesd", "Core services", "Answers basic questions about files and apps for other programs.",
         keep},
        {"configd", "Network settings", "Applies network and system configuration changes.", keep},
        {"syslogd", "Log writer", "Writes older-style log messages to disk.", keep},
        {"cfprefsd", "Settings store", "Reads and writes app and system preferences.", keep},
        {"sandboxd", "App sandbox", "Enforces the limits sandboxed apps run under.", keep},
        {"secinitd", "Sandbox setup", "Prepares the sandbox when an app starts.", keep},
        {"amfid", "Code checks", "Checks that programs are allowed to run.", keep},
        {"tccd", "Privacy permissions", "Decides which apps may use your camera, microphone, files and more.",
         keep},
        {"securityd", "Keychain and security", "Guards passwords, keys and certificates.", keep},
        {"securitas", "Security helper", "Helps check security settings and accounts.", keep},
        {"authd", "Authorisation", "Asks for your password when an app needs more rights.", keep},
        {"dirhelper", "Temporary folders", "Creates and cleans temporary folders.", keep},
        {"installd", "Installer", "Installs apps and packages. Busy while software is being installed.",
         keep},
        {"appstoreagent", "App store", "Checks for and downloads app updates.", keep},
        {"appstored", "App store service", "Handles app purchases and updates.", keep},
        {"storedownloadd", "Store downloads", "Downloads apps from the store.", keep},
        {"storeassetd", "Store assets", "Fetches app store content.", keep},
        {"commerce", "Purchases", "Handles purchases in the app store.", keep},
        {"nsurlstoraged", "Web cache", "Stores cached web data for apps.", keep},
        {"cloudpaird", "Device pairing", "Pairs your devices through your cloud account.", keep},
        {"mdworker", "Search indexer", "Reads files for the search index.", keep},
        {"mdwrite", "Search index writer", "Writes file details to the search index.", keep},
        {"mdbulkimport", "Search bulk import", "Indexes many files at once, such as a new disk.", keep},
        {"ManifestCache", "Search cache", "Caches what the search index knows.", keep},
        {"cloudphotod", "Cloud photos", "Syncs your photo library with the cloud.", keep},
        {"ubd", "Cloud documents helper", "Keeps cloud documents in step across devices.", keep},
        {"FileCoordination", "File coordination", "Stops two apps from changing one file at the same time.",
         keep},
        {"mobileassetd", "System downloads", "Downloads system assets such as fonts, voices and models.",
         keep},
        {"AssetCacheLocatorService", "Content cache finder",
         "Looks for a local content cache to speed up downloads.", keep},
        {"mDNSResponder", "Name lookups",
         "Turns names into addresses (DNS) and finds devices on your network.", keep},
        {"mDNSResponderHelper", "Name lookup helper", "Helps the name lookup service with privileged tasks.",
         keep},
        {"networkd", "Networking", "Manages network connections for apps.", keep},
        {"nesessionmanager", "VPN sessions", "Starts and stops VPN and network extensions.", keep},
        {"nehelper", "Network extensions", "Helps configure VPNs and content filters.", keep},
        {"wifid", "Wi-Fi service", "Manages Wi-Fi connections.", keep},
        {"WiFiAgent", "Wi-Fi menu", "Shows the Wi-Fi menu and network prompts.", keep},
        {"rapportd", "Nearby devices", "Lets your devices find and talk to each other.", keep},
        {"nearbyd", "Nearby detection", "Measures how near your other devices are.", keep},
        {"apsd", "Push notifications", "Receives push notifications for apps.", keep},
        {"networkserviceproxy", "Network proxy", "Routes traffic through privacy and proxy services.", keep},
        {"symptomsd", "Network diagnostics", "Watches network health and usage.", keep},
        {"com.apple.WebKit.Networking", "Browser networking",
         "Loads web content for browser tabs and web views.", safe},
        {"com.apple.WebKit.GPU", "Browser graphics", "Draws web content using the graphics processor.", safe},
        {"screensharingd", "Screen sharing", "Lets another computer see and control this one.", keep},
        {"ARDAgent", "Remote management", "Lets an administrator manage this computer remotely.", keep},
        {"audiomxd", "Audio mixing", "Mixes sound from several apps.", keep},
        {"audioanalyticsd", "Audio statistics", "Collects statistics about sound use.", keep},
        {"AirPlayXPCHelper", "Screen and sound streaming", "Streams sound or video to other devices.", keep},
        {"mediaremoteagent", "Media controls", "Connects play and pause keys to the app that plays.", safe},
        {"VTDecoderXPCService", "Video decoding", "Decodes video for apps. Busy while videos play.", keep},
        {"avconferenced", "Calls", "Handles audio and video calls.", keep},
        {"coremediaiod", "Camera and capture", "Runs cameras and capture devices.", keep},
        {"AudioComponentRegistrar", "Audio plug-ins", "Keeps the list of audio plug-ins.", keep},
        {"previewd", "Previews", "Makes previews of documents for apps.", keep},
        {"qlmanage", "Quick previews", "Shows quick previews of files.", keep},
        {"QuickLookUIService", "Preview window", "Shows a file's preview window. It restarts when needed.",
         safe},
        {"com.apple.quicklook.ThumbnailsAgent", "Thumbnails",
         "Makes file thumbnails. Busy after opening big folders.", safe},
        {"suggestd", "Suggestions", "Finds contacts and events in your mail and messages.", keep},
        {"knowledgeconstructiond", "Usage knowledge",
         "Learns how you use your computer to improve suggestions.", keep},
        {"duetexpertd", "Predictions", "Predicts which apps and contacts you will need next.", keep},
        {"routined", "Significant places", "Learns places you visit often.", keep},
        {"locationd", "Location", "Works out where the computer is for apps you allow.", keep},
        {"parsecd", "Search suggestions", "Fetches online suggestions for search.", keep},
        {"assistantd", "Voice assistant", "Runs the voice assistant.", keep},
        {"siriactionsd", "Assistant actions", "Runs shortcuts and actions for the voice assistant.", keep},
        {"corespeechd", "Speech recognition", "Listens for voice commands and dictation.", keep},
        {"imagent", "Messages service", "Sends and receives messages in the background.", keep},
        {"Messages", "Messages",
         "The messages app. Quitting it only closes the window; messages still arrive.", safe},
        {"Mail", "Mail", "The mail app. Busy while it downloads or indexes mail.", safe},
        {"MailService", "Mail service", "Fetches and sends mail in the background.", keep},
        {"calendard", "Calendar service", "Syncs your calendars.", keep},
        {"remindd", "Reminders service", "Syncs your reminders.", keep},
        {"accountsd", "Accounts", "Keeps your internet accounts and their passwords.", keep},
        {"AddressBookSourceSync", "Contacts sync", "Syncs your contacts with their accounts.", keep},
        {"contactsdonationagent", "Contacts suggestions", "Suggests contact details found in your apps.",
         keep},
        {"callhistoryd", "Call history", "Keeps the history of calls.", keep},
        {"node", "Node.js", "Runs JavaScript outside the browser, often a developer tool or local server.",
         safe},
        {"python3", "Python", "Runs a Python script or tool. Check what started it before quitting.", safe},
        {"ruby", "Ruby", "Runs a Ruby script or tool.", safe},
        {"java", "Java", "Runs a Java program, such as a build tool or an app.", safe},
        {"swift-frontend", "Swift compiler", "Compiles Swift code. Busy during builds.", safe},
        {"clang", "C compiler", "Compiles C, C++ or Objective-C code. Busy during builds.", safe},
        {"SourceKitService", "Code editor helper", "Gives code editors completion and error checks.", safe},
        {"CoreSimulatorService", "Device simulator service", "Runs device simulators for app developers.",
         safe},
        {"Simulator", "Device simulator", "Simulates a phone or tablet for app developers.", safe},
        {"com.docker.backend", "Docker",
         "Runs Docker's containers. Heavy use comes from the containers inside.", safe},
        {"com.docker.vpnkit", "Docker networking", "Connects Docker containers to the network.", safe},
        {"qemu-system-x86_64", "Virtual machine",
         "Runs a virtual computer. Its use is the use of everything inside it.", safe},
        {"ollama", "Ollama",
         "Runs local AI models. It can keep a model in memory long after you finish with it.", safe},
        {"Cursor Helper", "Cursor helper",
         "A background piece of the Cursor editor: extensions, language servers or a window.", safe},
        {"Code Helper", "VS Code helper",
         "A background piece of Visual Studio Code: extensions, language servers or a window.", safe},
        {"Slack Helper", "Slack helper", "A background piece of Slack. Closing workspaces reduces it.", safe},
        {"Discord Helper", "Discord helper", "A background piece of Discord.", safe},
        {"Microsoft Teams Helper", "Teams helper", "A background piece of Microsoft Teams.", safe},
        {"zoom.us", "Zoom", "A Zoom meeting window. Quitting it leaves the meeting.", safe},
        {"Dropbox", "Dropbox", "Syncs your Dropbox folder. Busy while files sync.", safe},
        {"OneDrive", "OneDrive", "Syncs your OneDrive files. Busy while files sync.", safe},
        {"Google Drive", "Google Drive", "Syncs your Google Drive files. Busy while files sync.", safe},
        {"1Password", "1Password", "The password manager and its browser helper.", safe},
        {"Adobe Desktop Service", "Adobe Creative Cloud", "Keeps Adobe apps and their licences up to date.",
         safe},
        {"Creative Cloud Helper", "Creative Cloud helper", "A background piece of Adobe Creative Cloud.",
         safe},
        {"com.apple.Safari.SandboxBroker", "Browser sandbox",
         "Gives the browser safe access to files you choose.", keep},
        {"Safari Networking", "Browser networking", "Loads web pages for the browser.", keep},
        {"loginitemagent", "Login items", "Starts the apps you chose to open at login.", keep},
        {"softwareupdate_notify_agent", "Update notices", "Tells you about available updates.", safe},
        {"backgroundtaskmanagementd", "Background items", "Keeps track of apps that run in the background.",
         keep},
        {"managedclient", "Device management", "Applies settings from your organisation.", keep},
        {"fskitd", "File systems", "Runs file system drivers.", keep},
        {"fsck_apfs", "Disk check", "Checks a disk for errors. Let it finish.", keep},
        {"timed", "Clock", "Keeps the clock right.", keep},
        {"cupsd", "Printing", "Runs the print queue and printers.", keep},
        {"AirPrint", "Network printing", "Finds and prints to network printers.", keep},
        {"usbmuxd", "Phone connection", "Talks to phones and tablets connected by cable.", keep},
        {"bluetoothuserd", "Bluetooth for you", "Handles your own Bluetooth devices and settings.", keep},
        {"bluetoothaudiod", "Bluetooth audio", "Streams sound to Bluetooth headphones and speakers.", keep},
        {"TouchBarServer", "Touch Bar", "Draws the Touch Bar.", keep},
        {"ControlStrip", "Touch Bar controls", "The control strip on the Touch Bar.", keep},
        {"NotificationCenter", "Notifications", "Shows notifications and widgets.", keep},
        {"usernoted", "Notification service", "Delivers notifications to you.", keep},
        {"Screenshot", "Screenshot", "The screenshot and screen recording tool.", safe},
        {"screencapture", "Screen capture", "Takes a screenshot or recording.", keep},
    });
    return t;
}

// Exact lookup shared by primary() and more(). It copies the entry out, so callers never hold a
// pointer or iterator into a table; copying is cheap because QString shares its text until one
// copy is modified.
std::optional<Entry> found(const Table& t, const QString& name) {
    // constFind neither inserts a missing key nor detaches the container, which keeps the shared
    // tables read-only and lets several threads search them at once.
    const auto it = t.constFind(name);
    // The optional is spelled out in the second branch because nullopt and a bare Entry have no
    // common type for the conditional operator. The end test has to come first, since the end
    // iterator must not be dereferenced.
    return it == t.constEnd() ? std::nullopt : std::optional<Entry>(*it);
}
} // namespace

// Goes from the most specific source to the least, and the first hit ends the search. The name is
// expected as the tables spell it, without a path or arguments: "launchd" is found, while
// "/sbin/launchd" misses every step and gets nullopt. An empty name does too, as no table has an
// empty key and no pattern fits it.
std::optional<ProcessExplainer::Entry> ProcessExplainer::explain(const QString& name) {
    // An optional tests true when it holds an entry, so each of these lines returns on a hit and
    // falls through on a miss. Exact names must stay ahead of the patterns further down, or their
    // own texts would be replaced by general ones.
    if (auto e = found(primary(), name)) return e;
    if (auto e = found(more(), name)) return e;
    // There is no platform test, so the Linux names are tried on whichever system this runs. A
    // name meant to read differently on two systems therefore cannot be told apart here: the
    // earlier table decides.
    if (auto e = System::byName(name)) return e;
    // Matches by prefix, so it comes after the three exact tables. "watchdogd" shows the effect:
    // more() has a row for it and answers with "Watchdog", so the kernel prefix of the same
    // spelling is not reached from here. The match goes by the name alone, with no check that the
    // process really belongs to the kernel.
    if (auto e = System::kernelThread(name)) return e;
    // From here on case is ignored. The literals compared with this string must be written in
    // lower case, because one with a capital could never match. QString::toLower does not depend
    // on the user's locale, so the patterns behave the same in every language setting.
    const QString lower = name.toLower();
    // Either test is enough. "com.apple.WebKit.WebContent" passes both, while a name with
    // "WebContent" in the middle passes through the first alone. The second takes in the remaining
    // WebKit processes that have no row of their own in more().
    if (lower.contains(QLatin1String("webcontent")) || lower.startsWith(QLatin1String("com.apple.webkit")))
        return Entry{"Web page",
                     "Each browser tab or web view runs in its own process. High usage usually means a heavy "
                     "website is open.",
                     true};
    // Covers helpers of apps that have no row. "Foo Helper (GPU)" matches by its bracketed part
    // and "Foo Helper" by its ending. The space in " helper" is deliberate in effect: it demands a
    // separate last word, so "FooHelper" does not match. Other suffixes are not covered, so "Foo
    // Helper (Plugin)" goes on to nullopt.
    if (lower.contains(QLatin1String("helper (renderer)")) || lower.contains(QLatin1String("helper (gpu)")) ||
        lower.endsWith(QLatin1String(" helper")))
        return Entry{"App helper",
                     "A background piece of a larger app (often a browser tab, extension or GPU process). "
                     "Closing tabs in the parent app reduces it.",
                     true};
    // Nothing matched, which is an ordinary result and not an error. The two-argument overload
    // relies on this empty value to tell that it may use its kernel text.
    return std::nullopt;
}

// For callers that know whether the process is a kernel thread. The flag matters only after the
// name has failed: "kworker/0:1" gets "Kernel worker" with either value, while "kdevtmpfs", which
// no table or prefix covers, gets the generic text with true and nullopt with false.
std::optional<ProcessExplainer::Entry> ProcessExplainer::explain(const QString& name, bool kernelThread) {
    // With a single argument this picks the other overload, so it is not a recursion. Asking the
    // name first keeps the more telling family texts ahead of the generic one.
    if (auto e = explain(name)) return e;
    // Without this test each unknown user program would be described as part of the kernel and
    // marked as not to be quit.
    if (!kernelThread) return std::nullopt;
    // The wording follows what kernelThread() appends to its own texts, and the flag is false
    // there as well, so kernel threads are reported as not to be quit whether or not their family
    // is known.
    return Entry{QStringLiteral("Kernel thread"),
                 QStringLiteral("A part of the kernel that works on its own schedule. It cannot be quit."),
                 false};
}
