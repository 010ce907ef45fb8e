// The tool table: a tool is here when it runs from its own path or from another system folder;
// an absent one is reported absent, so that no engine starts it only to see it fail.
#include "Platform/Tools/ToolPaths.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(ToolPathsTest, SaysWhichToolsAreHere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath("tool");
    const QString plain = dir.filePath("plain");
    for (const QString& p : {script, plain}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const std::pair<QString, bool> cases[] = {
        {"/bin/sh", true},           // where it is named
        {"/sbin/sh", true},          // the same tool in another system folder
        {"/usr/sbin/tmutil", false}, // a tool of another system
        {"/usr/bin/no-such-tool-here", false},
        {"", false},
        {script, true},
        {plain, false},      // a file that cannot run
        {dir.path(), false}, // a folder
    };
    for (const auto& [path, here] : cases)
        EXPECT_EQ(Platform::hasTool(path), here) << path.toStdString();
}
