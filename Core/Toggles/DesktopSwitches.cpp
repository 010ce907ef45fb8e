/*
 * Reads and writes two desktop settings by running the gsettings tool and turning its output into
 * a State. A getter first asks whether the key is writable and only then reads it; a setter
 * writes, calls the matching getter and returns what that read. An error from the write takes
 * precedence over one from the read-back, and checkKept adds its own only when neither left one.
 * Tool runs go through gsettings(), which waits for the result, so one switch can cost several
 * runs of up to timeoutMs each.
 */
#include "Core/Toggles/DesktopSwitches.h"

#include "Platform/Tools/ToolPaths.h"

namespace {
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kShowHidden = QStringLiteral("show-hidden");

// The tool can exit cleanly while the store behind it (dconf) never kept the value: the switch
// then snaps back, and says why instead of doing so silently.
void checkKept(DesktopSwitches::State& st, bool wanted) {
    // An absent value means there was nothing to read back, which doesn't prove that the change
    // was lost, so it isn't compared.
    if (st.error.isEmpty() && st.value && *st.value != wanted)
        st.error = QStringLiteral("The desktop's settings store didn't keep the change, so the setting "
                                  "is as it was. Its settings service (dconf) may not be running.");
}
} // namespace

DesktopSwitches::DesktopSwitches() : DesktopSwitches(Options{}) {}

DesktopSwitches::DesktopSwitches(Options options)
    : m_options(std::move(options)), m_tool(Platform::toolPath(QStringLiteral("/usr/bin/gsettings"))) {
    if (!m_options.run)
        m_options.run = [](const QString& path, const QStringList& args, int timeoutMs) {
            return Platform::runTool(path, args, Platform::ToolOutput::merged, timeoutMs);
        };
}

DesktopSwitches::Answer DesktopSwitches::gsettings(const QStringList& args) {
    const Platform::ToolResult r = m_options.run(m_tool, args, m_options.timeoutMs);
    Answer a;
    a.text = r.output.trimmed();
    // Checked in this order because an exit code means nothing for a tool that never started or
    // was cut off. The default runner asks for merged output, so after a failed run the first line
    // is the tool's own message.
    if (!r.started)
        a.error = QStringLiteral("The settings tool (gsettings) isn't installed.");
    else if (r.timedOut)
        a.error = QStringLiteral("The settings tool didn't answer in time.");
    else if (r.exitCode != 0)
        a.error = a.text.isEmpty()
                      ? QStringLiteral("The settings tool failed (exit code %1).").arg(r.exitCode)
                      : a.text.section('\n', 0, 0);
    else
        a.ok = true;
    return a;
}

// One query covers several cases: gsettings prints false for a locked key and fails for a schema
// or key that isn't installed, and both come out as not writable.
bool DesktopSwitches::writable(const QString& schema, const QString& key) {
    const Answer a = gsettings({QStringLiteral("writable"), schema, key});
    return a.ok && a.text == QLatin1String("true");
}

QStringList DesktopSwitches::chooserSchemas() {
    QStringList out;
    for (const QString& s : kChooserSchemas)
        if (writable(s, kShowHidden)) out << s;
    return out;
}

DesktopSwitches::State DesktopSwitches::darkMode() {
    State st;
    st.available = writable(kInterfaceSchema, kColorScheme);
    if (!st.available) return st;
    const Answer a = gsettings({QStringLiteral("get"), kInterfaceSchema, kColorScheme});
    // gsettings prints a string with its quotes, though setDarkMode passes it without them. Other
    // values, such as 'default' or 'prefer-light', read as off.
    if (a.ok)
        st.value = a.text == QLatin1String("'prefer-dark'");
    else
        st.error = a.error;
    return st;
}

DesktopSwitches::State DesktopSwitches::setDarkMode(bool on) {
    const Answer a = gsettings({QStringLiteral("set"), kInterfaceSchema, kColorScheme,
                                on ? QStringLiteral("prefer-dark") : QStringLiteral("default")});
    State st = darkMode();
    if (!a.ok) st.error = a.error;
    checkKept(st, on);
    return st;
}

DesktopSwitches::State DesktopSwitches::hiddenFiles() {
    State st;
    const QStringList schemas = chooserSchemas();
    st.available = !schemas.isEmpty();
    if (!st.available) return st;
    // Shown as on only when every installed file chooser shows hidden files.
    bool all = true;
    // One failed read leaves the value absent, even if an earlier chooser was read. With the first
    // chooser at true and the second at false, the switch shows off.
    for (const QString& s : schemas) {
        const Answer a = gsettings({QStringLiteral("get"), s, kShowHidden});
        if (!a.ok) {
            st.error = a.error;
            return st;
        }
        all = all && a.text == QLatin1String("true");
    }
    st.value = all;
    return st;
}

DesktopSwitches::State DesktopSwitches::setHiddenFiles(bool on) {
    QString error;
    for (const QString& s : chooserSchemas()) {
        const Answer a = gsettings(
            {QStringLiteral("set"), s, kShowHidden, on ? QStringLiteral("true") : QStringLiteral("false")});
        // A failure doesn't end the loop, so the remaining choosers still get the value; the first
        // error is the one reported.
        if (!a.ok && error.isEmpty()) error = a.error;
    }
    State st = hiddenFiles();
    if (!error.isEmpty()) st.error = error;
    checkKept(st, on);
    return st;
}
