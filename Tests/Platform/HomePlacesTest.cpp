// The home and the desktop's folders read by their bytes, from the one place every screen takes
// them: a home "h\xE9me" with no XDG folders set names that home's own folders, never the twin
// "h\uFFFDme" that Qt's lossy reading names, and user-dirs.dirs gives its folders' bytes too.
#include "Platform/Desktop/HomePlaces.h"
#include "Core/Base/AppPaths.h"
#include "Core/Base/FileName.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Onboarding/LoginItem.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Desktop/SchemeHandler.h"
#include "Tests/Support/HostileNames.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {
// The variables a test changes, put back as they were when it ends.
class Environment {
public:
    // Unset is saved as nullopt, apart from set but empty. An Environment must be made before the
    // test's first change, or the changed value is what gets saved.
    Environment() {
        for (const char* v : kNames)
            m_saved.emplace_back(v, qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests in the process find the
    // old values.
    ~Environment() {
        for (const auto& [name, value] : m_saved)
            value ? (void)::setenv(name, value->constData(), 1) : (void)::unsetenv(name);
    }
    // Hands the bytes to the C library undecoded, so a byte such as 0xE9 stays as it is; the 1
    // overwrites a value already set.
    static void set(const char* name, const QByteArray& value) { ::setenv(name, value.constData(), 1); }
    // Wipes XDG values set earlier in the test too, so it has to come before them. HOME stays.
    static void clearXdg() {
        for (const char* v : kNames)
            if (QByteArrayView(v) != "HOME") ::unsetenv(v);
    }

private:
    // Only names listed here are restored; a test that sets another variable must add it.
    static constexpr const char* kNames[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                             "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_DATA_DIRS",
                                             "XDG_CONFIG_DIRS"};
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// Checks compare bytes, since a lossy reading turns 0xE9 into U+FFFD, which is EF BF BD in UTF-8
// and so cannot pass for the original.
QByteArray bytes(const QString& path) {
    return FileName::toBytes(path);
}

QList<QByteArray> bytesOf(const QStringList& paths) {
    QList<QByteArray> out;
    for (const QString& p : paths)
        out << bytes(p);
    return out;
}
} // namespace

TEST(HomePlaces, AHomeNotInUtf8NamesItsOwnFolders) {
    Environment env;
    QTemporaryDir dir;
    // Nothing here creates this folder: the paths below are derived from its name alone.
    const QByteArray home = bytes(dir.path()) + "/h\xe9me";
    Environment::set("HOME", home);
    Environment::clearXdg();
    using Platform::XdgBase;

    EXPECT_EQ(bytes(Platform::homeFolder()), home);
    EXPECT_EQ(bytes(LaunchRouting::expandTilde("~/files")), home + "/files");
    // With the XDG variables gone each path must fall back to its default under HOME. The
    // application's own paths stand beside the platform's, so one that decoded the home by itself
    // would show up here.
    const std::pair<QString, QByteArray> derived[] = {
        {Platform::xdgHome(XdgBase::data), home + "/.local/share"},
        {Platform::xdgHome(XdgBase::config), home + "/.config"},
        {Platform::xdgHome(XdgBase::cache), home + "/.cache"},
        {Platform::xdgHome(XdgBase::state), home + "/.local/state"},
        {AppPaths::dataDir(), home + "/.local/share/Rurodida"},
        {AppPaths::configDir(), home + "/.config/Rurodida"},
        {TrashPaths::homeTrashFiles(), home + "/.local/share/Trash/files"},
        {LoginItem::entryPath(), home + "/.config/autostart/rurodida.desktop"},
        {SchemeHandler::desktopFilePath(), home + "/.local/share/applications/rurodida.desktop"},
        {Platform::userFolder(Platform::UserDir::downloads), home + "/Downloads"},
        {Platform::userFolder(Platform::UserDir::videos), home + "/Videos"},
    };
    for (const auto& [path, expected] : derived)
        EXPECT_EQ(bytes(path), expected);
    // The defaults for unset variables, given without trailing slashes.
    EXPECT_EQ(bytesOf(Platform::xdgDataDirs()), (QList<QByteArray>{"/usr/local/share", "/usr/share"}));
    EXPECT_EQ(bytesOf(Platform::xdgConfigDirs()), (QList<QByteArray>{"/etc/xdg"}));
}

// The folders the environment and user-dirs.dirs name, by their bytes; a relative one is no
// folder and leaves the default, and a user folder set to the home itself is switched off.
TEST(HomePlaces, TheEnvironmentAndUserDirsAreReadByTheirBytes) {
    Environment env;
    QTemporaryDir dir;
    const QByteArray top = bytes(dir.path());
    const QByteArray home = top + "/home";
    Environment::set("HOME", home);
    Environment::clearXdg();
    // Moves the config folder, and with it the place where user-dirs.dirs is looked for, to a name
    // that is not UTF-8.
    Environment::set("XDG_CONFIG_HOME", top + "/conf\xff");
    Environment::set("XDG_DATA_HOME", "relative/share");
    // Three entries of which two remain: the relative one is dropped and "/usr/share/" loses its
    // slash. The literal is split after \xfe because the "a" of "are" would be read as another hex
    // digit.
    Environment::set("XDG_DATA_DIRS", top + "/sh\xfe" + "are:relative:/usr/share/");
    // Besides odd bytes, the lines try a comment, $HOME inside quotes, blanks around the key and
    // the equals sign, a trailing slash, and a key that merely begins like the one for videos.
    ASSERT_TRUE(writeHostile(top, "conf\xff/user-dirs.dirs",
                             "# written by xdg-user-dirs-update\n"
                             "XDG_DOWNLOAD_DIR=\"$HOME/Down\xffloads\"\n"
                             "  XDG_MUSIC_DIR = \"" +
                                 top +
                                 "/M\xfcsik/\"\n"
                                 "XDG_PICTURES_DIR=\"$HOME\"\n"
                                 "XDG_VIDEOSX_DIR=\"$HOME/not videos\"\n"));
    using Platform::UserDir, Platform::XdgBase;

    EXPECT_EQ(bytes(Platform::xdgHome(XdgBase::config)), top + "/conf\xff");
    EXPECT_EQ(bytes(Platform::xdgHome(XdgBase::data)), home + "/.local/share");
    EXPECT_EQ(bytesOf(Platform::xdgDataDirs()), (QList<QByteArray>{top + "/sh\xfe" + "are", "/usr/share"}));
    EXPECT_EQ(bytes(Platform::userFolder(UserDir::downloads)), home + "/Down\xffloads");
    EXPECT_EQ(bytes(Platform::userFolder(UserDir::music)), top + "/M\xfcsik");
    // The entry that names the home itself must not make the home the pictures folder; the usual
    // name comes back.
    EXPECT_EQ(bytes(Platform::userFolder(UserDir::pictures)), home + "/Pictures");
    // Keys have to match whole: taking XDG_VIDEOSX_DIR for the videos key would give "not videos".
    EXPECT_EQ(bytes(Platform::userFolder(UserDir::videos)), home + "/Videos");
    // A place asked for by its usual name follows user-dirs.dirs as well, so it is not simply the
    // home with "Downloads" appended.
    EXPECT_EQ(bytes(Platform::homePlace(Platform::homeFolder(), "Downloads")), home + "/Down\xffloads");
}
