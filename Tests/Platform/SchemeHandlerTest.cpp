#include "Platform/Desktop/SchemeHandler.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {
QString execLine(const QString& entry) {
    for (const QString& line : entry.split('\n'))
        if (line.startsWith("Exec=")) return line.mid(5);
    return {};
}
} // namespace

TEST(SchemeHandler, ExecQuotesTheProgramForTheDesktop) {
    struct Case {
        const char* exe;
        const char* exec;
    } cases[] = {
        {"/opt/Rurodida/Rurodida", R"("/opt/Rurodida/Rurodida" %u)"},
        {"/home/a b/Rurodida", R"("/home/a b/Rurodida" %u)"},
        // Quoting escapes ", `, $ and \ with a backslash; the file format then doubles backslashes.
        {R"(/x/"q"/`id`/$HOME/b\s)", R"("/x/\\"q\\"/\\`id\\`/\\$HOME/b\\\\s" %u)"},
        // A literal percent sign is no field code: a folder named %u must not become the link.
        {"/tmp/100%u/Rurodida", R"("/tmp/100%%u/Rurodida" %u)"},
        // A line break would end the key and start another.
        {"/tmp/a\nExec=/bin/evil", R"("/tmp/aExec=/bin/evil" %u)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(execLine(SchemeHandler::desktopEntry(QString::fromUtf8(c.exe))), QString::fromUtf8(c.exec))
            << c.exe;
    const QString entry = SchemeHandler::desktopEntry("/opt/Rurodida/Rurodida");
    EXPECT_TRUE(entry.contains("\nMimeType=x-scheme-handler/rurodida;\n"));
}

TEST(SchemeHandler, InstallWritesTheEntryInTheUsersFolder) {
    const QString path = SchemeHandler::desktopFilePath();
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/"));
    ASSERT_TRUE(SchemeHandler::install("/opt/Rurodida/Rurodida"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), SchemeHandler::desktopEntry("/opt/Rurodida/Rurodida"));
    f.close();
    // Another program path replaces the entry.
    ASSERT_TRUE(SchemeHandler::install("/usr/bin/Rurodida"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(execLine(QString::fromUtf8(f.readAll())), R"("/usr/bin/Rurodida" %u)");
}
