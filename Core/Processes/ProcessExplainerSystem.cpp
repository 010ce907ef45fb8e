/*
 * Supplies the Linux side of the explanations: exact names of services, desktop parts and shells,
 * and name prefixes of kernel threads. byName() searches a table made by ProcessExplainer::build,
 * while kernelThread() walks a constant array of families and composes its answer on each call.
 * ProcessExplainer::explain calls byName() first and kernelThread() second, so an exact row wins
 * over a prefix. Both return an empty optional on a miss, which lets explain() carry on with its
 * looser patterns.
 */
#include "Core/Processes/ProcessExplainerSystem.h"

namespace {
using Entry = ProcessExplainer::Entry;
// The same two words as in ProcessExplainer.cpp, for the last column of the rows. They sit in an
// unnamed namespace in both places, so the definitions do not clash at link time.
constexpr bool safe = true, keep = false;

// Same scheme as the tables in ProcessExplainer.cpp: a static built by the first call and handed
// out by reference, so repeated calls refer to one and the same object. byName() depends on that
// when it compares iterators from separate calls.
const ProcessExplainer::Table& table() {
    // Matching is exact, so variants have rows of their own, such as "kded5" and "kded6" or "cron"
    // and "crond", and a new major version in a name needs a new row. Names must be complete as
    // well: "systemd-journal" does not find "systemd-journald".
    static const ProcessExplainer::Table t = ProcessExplainer::build({
        {"systemd", "Starts everything",
         "The first process: it starts the system's services and watches them. Each user also has one "
         "for their session. Never quit it.",
         keep},
        {"init", "Starts everything", "The first process: it starts and watches every other one.", keep},
        {"systemd-journald", "System log", "Collects the messages of every service into the system log.",
         keep},
        {"systemd-logind", "Logins and sessions",
         "Keeps track of who is logged in, and handles the power button, lid and sleep.", keep},
        {"systemd-udevd", "Device manager", "Sets up devices as they are plugged in or found at start.",
         keep},
        {"systemd-resolved", "Name lookups", "Turns web addresses into network addresses.", keep},
        {"systemd-networkd", "Network setup", "Brings the network connections up.", keep},
        {"systemd-timesyncd", "Clock", "Keeps the clock right over the network.", keep},
        {"systemd-oomd", "Low-memory guard",
         "Stops the heaviest programs before the computer runs out of memory.", keep},
        {"systemd-userdbd", "User records", "Answers questions about user accounts.", keep},
        {"systemd-homed", "Home folders", "Manages encrypted home folders.", keep},
        {"dbus-daemon", "App messages",
         "Passes messages between apps and system services. Quitting it breaks the session.", keep},
        {"dbus-broker", "App messages",
         "Passes messages between apps and system services. Quitting it breaks the session.", keep},
        {"dbus-broker-launch", "App messages", "Starts the message bus for the system or the session.", keep},
        {"polkitd", "Permission checks", "Decides which actions need an administrator password.", keep},
        {"NetworkManager", "Network", "Connects to wired, Wi-Fi and mobile networks and keeps them up.",
         keep},
        {"wpa_supplicant", "Wi-Fi login", "Joins Wi-Fi networks and handles their passwords.", keep},
        {"ModemManager", "Mobile broadband", "Handles mobile data modems.", keep},
        {"avahi-daemon", "Local network discovery", "Finds printers and other devices on the local network.",
         keep},
        {"pipewire", "Sound and video",
         "Plays and records sound and passes screen and camera video between apps. Busy while media "
         "plays.",
         keep},
        {"pipewire-pulse", "Sound for older apps", "Lets apps made for PulseAudio play through PipeWire.",
         keep},
        {"wireplumber", "Sound routing", "Decides which speaker, headset or microphone each app uses.", keep},
        {"pulseaudio", "Sound", "Plays and records all sound. Restarting it fixes some audio glitches.",
         safe},
        {"rtkit-daemon", "Smooth audio", "Gives sound programs the priority they need to avoid gaps.", keep},
        {"Xorg", "Draws everything on screen",
         "The display server: draws every window you see. Quitting it ends the session.", keep},
        {"Xwayland", "Older apps on screen", "Lets apps made for X11 show their windows on Wayland.", keep},
        {"gnome-shell", "The GNOME desktop",
         "Draws the desktop, the top bar and the windows. Busy with animations and many windows.", keep},
        {"gnome-session-binary", "Your login session",
         "Starts the parts of your GNOME session. Quitting it logs you out.", keep},
        {"gnome-terminal-server", "Terminal", "The windows of GNOME's terminal. Quitting closes them.", safe},
        {"plasmashell", "The KDE desktop", "Draws the KDE panels, the desktop and its widgets.", keep},
        {"kwin_x11", "Window manager", "Places, draws and animates the windows of the KDE desktop.", keep},
        {"kwin_wayland", "Draws everything on screen",
         "The KDE display server: draws every window you see. Quitting it ends the session.", keep},
        {"ksmserver", "Your login session", "Runs your KDE session. Quitting it logs you out.", keep},
        {"kded5", "KDE services", "Runs small background services of the KDE desktop.", keep},
        {"kded6", "KDE services", "Runs small background services of the KDE desktop.", keep},
        {"xdg-desktop-portal", "App permissions",
         "Lets sandboxed apps open files, take screenshots and share the screen with your consent.", keep},
        {"gdm", "Login screen", "Shows the login screen and starts your session.", keep},
        {"sddm", "Login screen", "Shows the login screen and starts your session.", keep},
        {"lightdm", "Login screen", "Shows the login screen and starts your session.", keep},
        {"bash", "Command shell",
         "Runs commands typed in a terminal or scripts. Quitting it stops what runs in it.", keep},
        {"zsh", "Command shell",
         "Runs commands typed in a terminal or scripts. Quitting it stops what runs in it.", keep},
        {"fish", "Command shell",
         "Runs commands typed in a terminal or scripts. Quitting it stops what runs in it.", keep},
        {"dash", "Script shell", "Runs shell scripts for the system and for apps.", keep},
        {"cron", "Scheduled tasks", "Runs tasks at the times they are set for.", keep},
        {"crond", "Scheduled tasks", "Runs tasks at the times they are set for.", keep},
        {"sshd", "Remote login", "Lets people log in to this computer over the network.", keep},
        {"cups-browsed", "Network printers", "Finds printers on the network and adds them.", keep},
        {"snapd", "Snap apps", "Installs and updates Snap apps. Busy while it refreshes them.", keep},
        {"packagekitd", "Software updates",
         "Looks for, downloads and installs software updates for the software centre.", keep},
        {"fwupd", "Firmware updates", "Looks for and installs firmware updates for your devices.", keep},
        {"udisksd", "Disks", "Mounts disks and memory cards and reads their health.", keep},
        {"upowerd", "Power and battery", "Reports battery and power state to the desktop.", keep},
        {"accounts-daemon", "User accounts", "Supplies user names and pictures to the login screen.", keep},
        {"colord", "Colour profiles", "Keeps the colour profiles of displays and printers.", keep},
        {"thermald", "Cooling", "Keeps the processor from overheating.", keep},
        {"irqbalance", "Interrupt balance", "Spreads hardware interrupts over the processor cores.", keep},
        {"rsyslogd", "System log", "Writes the system's log files.", keep},
        {"tracker-miner-fs-3", "Search indexer",
         "Finds new and changed files for the desktop's search. Busy after big file changes.", safe},
        {"tracker-extract-3", "Search indexer",
         "Reads the contents of new files for the desktop's search. It pauses while you work.", safe},
        {"localsearch-3", "Search indexer",
         "Finds new and changed files for the desktop's search. Busy after big file changes.", safe},
        {"baloo_file", "Search indexer",
         "Finds new and changed files for KDE's search. Busy after big file changes.", safe},
        {"baloo_file_extractor", "Search indexer", "Reads the contents of new files for KDE's search.", safe},
        {"gvfsd", "File access", "Lets apps reach network shares, phones and the Trash.", keep},
        {"ibus-daemon", "Keyboard input", "Handles input methods and keyboard layouts.", keep},
        {"fcitx5", "Keyboard input", "Handles input methods and keyboard layouts.", keep},
        {"containerd", "Containers", "Runs software containers.", keep},
        {"dockerd", "Docker", "Runs Docker containers. Heavy use comes from what the containers do.", keep},
        {"agetty", "Text login", "Waits for a login on a text console.", keep},
    });
    return t;
}

// One group of kernel threads that share the start of their name. It has no flag for quitting
// because kernelThread() answers false for all of them. The members point to string literals,
// which live as long as the program, so the array is set up before any code runs and needs no
// function-local static.
struct Family {
    // Compared with the start of the name, case included. A trailing slash narrows the match:
    // "irq/" takes "irq/16-foo" but not "irqbalance", which is an ordinary program with a row in
    // table().
    const char* prefix;
    const char* title;
    // Must end as a finished sentence, since kernelThread() adds another one behind it, starting
    // with a space.
    const char* detail;
};

// Prefixes of the kernel's thread names, first match wins; most end in the core or device they
// serve ("/0", "/u64:2").
const Family kFamilies[] = {
    {"kthreadd", "Kernel thread starter", "Starts every other kernel thread."},
    {"watchdogd", "Hang watch", "Keeps the hardware watchdog from restarting the computer."},
    {"kworker/", "Kernel worker",
     "Does small jobs for the kernel: disk writes, device events, timers. Busy while the work it serves "
     "is."},
    {"ksoftirqd/", "Kernel interrupt work",
     "Finishes interrupt work on one core when there is too much to do at once, often network traffic."},
    {"migration/", "Core balancing", "Moves programs between processor cores to spread the load."},
    {"rcu_", "Kernel housekeeping", "Frees kernel memory safely once nothing uses it any more."},
    {"rcuc/", "Kernel housekeeping", "Frees kernel memory safely once nothing uses it any more."},
    {"rcuo", "Kernel housekeeping", "Frees kernel memory safely once nothing uses it any more."},
    {"cpuhp/", "Core hot plug", "Brings processor cores up and down."},
    {"idle_inject/", "Cooling pauses", "Idles a core for moments to keep it cool."},
    {"irq/", "Device interrupts", "Handles the interrupts of one device."},
    {"kswapd", "Memory reclaim",
     "Frees memory when it runs short. Busy means memory is tight: close something."},
    {"kcompactd", "Memory compaction", "Moves memory pages together so that large blocks stay free."},
    {"khugepaged", "Large memory pages", "Merges memory into large pages for speed."},
    {"jbd2/", "File system journal", "Writes the file system's journal to disk."},
    {"oom_reaper", "Out-of-memory cleanup", "Frees the memory of a program stopped for lack of memory."},
    {"watchdog/", "Hang watch", "Checks that the processor cores keep responding."},
    {"kauditd", "Security audit", "Writes security audit records."},
    {"khungtaskd", "Hang watch", "Reports tasks that have been stuck for a long time."},
};
} // namespace

// Exact, case-sensitive lookup that returns a copy of the entry, or nullopt when the name has no
// row. An empty name has none.
std::optional<ProcessExplainer::Entry> ProcessExplainer::System::byName(const QString& name) {
    // table() is called again on the next line for the end iterator. Comparing the two is valid
    // because both come from the same static container, which nobody modifies in between.
    const auto it = table().constFind(name);
    return it == table().constEnd() ? std::nullopt : std::optional<Entry>(*it);
}

// Recognises a kernel thread by how its name begins, because the rest varies with the core or
// device. "kworker/u64:2" starts with "kworker/" and yields "Kernel worker"; "rcuop/3" passes over
// "rcu_" and "rcuc/" and stops at "rcuo". It sees just the name, so the caller has to try exact
// names beforehand.
std::optional<ProcessExplainer::Entry> ProcessExplainer::System::kernelThread(const QString& name) {
    // Walks the families in array order. At present no prefix is the beginning of another, so the
    // order does not affect the result. It would if a shorter one were added: a "watchdog" placed
    // ahead of "watchdog/" would take the names meant for the longer prefix, so longer prefixes
    // belong first.
    for (const Family& f : kFamilies)
        if (name.startsWith(QLatin1String(f.prefix)))
            return Entry{QString::fromUtf8(f.title),
                         QString::fromUtf8(f.detail) +
                             QStringLiteral(" Part of the kernel: it cannot be quit."),
                         false};
    // An unknown family is left to the caller. explain(name) goes on to its browser and helper
    // patterns, and the overload with the flag can still supply a generic kernel text.
    return std::nullopt;
}
