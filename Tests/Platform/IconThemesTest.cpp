// The icon theme lookup on small theme trees: the size a row asks for, the themes a theme
// inherits and hicolor behind them, a shorter name, the unthemed pixmaps, and what a user's
// icon folders may hold instead of files (FIFOs, names that leave the folder, a loop of themes).
#include "Platform/Desktop/IconThemes.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
class Trees {
public:
    // Two icon folders (the user's and the system's) and a pixmaps folder.
    QString user() const { return m_dir.path() + "/user"; }
    QString system() const { return m_dir.path() + "/system"; }
    QString pixmaps() const { return m_dir.path() + "/pixmaps"; }

    void write(const QString& path, const QByteArray& text = "x") { writeFixture(path, text); }
    Platform::IconThemes themes(const QString& theme) const {
        return Platform::IconThemes({theme, {user(), system()}, {pixmaps()}, {"png", "svg"}});
    }
    QString rel(const QString& file) const {
        return file.isEmpty() ? QString() : QDir(m_dir.path()).relativeFilePath(file);
    }

private:
    QTemporaryDir m_dir;
};

const QByteArray kHicolor = "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,48x48/apps,scalable/apps\n"
                            "[16x16/apps]\nSize=16\nType=Threshold\n"
                            "[48x48/apps]\nSize=48\nType=Fixed\n"
                            "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n";
} // namespace

TEST(IconThemes, FindsTheIconAsTheThemesDescribeIt) {
    Trees t;
    t.write(t.system() + "/hicolor/index.theme", kHicolor);
    t.write(t.system() + "/Mine/index.theme",
            "[Icon Theme]\nName=Mine\nInherits=Base\n"
            "Directories=24x24/apps,32x32/apps,64x64/apps\nScaledDirectories=32x32@2/apps\n"
            "[24x24/apps]\nSize=24\nType=Fixed\n[32x32/apps]\nSize=32\nType=Fixed\n"
            "[64x64/apps]\nSize=64\nType=Fixed\n[32x32@2/apps]\nSize=32\nScale=2\nType=Fixed\n");
    t.write(t.system() + "/Base/index.theme",
            "[Icon Theme]\nName=Base\nDirectories=apps\n[apps]\nSize=32\nType=Fixed\n");
    for (const char* f :
         {"Mine/32x32/apps/exact.png", "Mine/24x24/apps/exact.png", "Mine/64x64/apps/exact.png",
          "Mine/32x32@2/apps/exact.png", "Mine/24x24/apps/near.png", "Mine/64x64/apps/far.png",
          "Base/apps/inherited.png", "hicolor/16x16/apps/last.png", "hicolor/scalable/apps/drawn.svg",
          "hicolor/48x48/apps/text-x.png"})
        t.write(t.system() + "/" + f);
    t.write(t.pixmaps() + "/loose.png");
    t.write(t.system() + "/Mine/32x32/apps/unlisted/exact.png"); // no folder of the index

    Platform::IconThemes themes = t.themes("Mine");
    const struct {
        const char* name;
        int size, scale;
        const char* file;
    } cases[] = {
        {"exact", 32, 1, "system/Mine/32x32/apps/exact.png"},
        {"exact", 32, 2, "system/Mine/32x32@2/apps/exact.png"},
        {"exact", 24, 1, "system/Mine/24x24/apps/exact.png"},
        {"near", 32, 1, "system/Mine/24x24/apps/near.png"}, // the closest size
        {"far", 32, 1, "system/Mine/64x64/apps/far.png"},
        {"inherited", 32, 1, "system/Base/apps/inherited.png"},
        {"last", 32, 1, "system/hicolor/16x16/apps/last.png"}, // hicolor behind every theme
        {"drawn", 32, 1, "system/hicolor/scalable/apps/drawn.svg"},
        {"text-x-python", 32, 1, "system/hicolor/48x48/apps/text-x.png"}, // the shorter name
        {"loose", 32, 1, "pixmaps/loose.png"},
        {"none", 32, 1, ""},
        {"../Mine/32x32/apps/exact", 32, 1, ""}, // a name is no path
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.rel(themes.find(c.name, c.size, c.scale)), c.file)
            << c.name << " " << c.size << "@" << c.scale;

    // Without a theme of the user's (or with one that has no index), hicolor alone.
    EXPECT_EQ(t.rel(t.themes("").find("last", 32)), "system/hicolor/16x16/apps/last.png");
    EXPECT_EQ(t.rel(t.themes("Missing").find("drawn", 32)), "system/hicolor/scalable/apps/drawn.svg");
    EXPECT_EQ(t.themes("Missing").find("inherited", 32), "");
}

TEST(IconThemes, WhatTheUserFoldersHoldNeverHoldsTheLookup) {
    Trees t;
    t.write(t.system() + "/hicolor/index.theme", kHicolor);
    t.write(t.system() + "/hicolor/48x48/apps/app.png");
    // The user's hicolor: its index a FIFO, an icon of the right size a FIFO too.
    QDir().mkpath(t.user() + "/hicolor/48x48/apps");
    ASSERT_TRUE(makeFifo(t.user() + "/hicolor/index.theme"));
    ASSERT_TRUE(makeFifo(t.user() + "/hicolor/48x48/apps/app.png"));
    ASSERT_TRUE(makeFifo(t.user() + "/hicolor/48x48/apps/only.png"));
    // A theme whose index is nothing but a FIFO, and two that inherit each other.
    QDir().mkpath(t.user() + "/Fifo");
    ASSERT_TRUE(makeFifo(t.user() + "/Fifo/index.theme"));
    t.write(t.system() + "/Loop/index.theme",
            "[Icon Theme]\nInherits=Pool,Loop,../hicolor\nDirectories=../../hicolor/48x48/apps,/abs,apps\n"
            "[../../hicolor/48x48/apps]\nSize=48\n[/abs]\nSize=48\n[apps]\nSize=48\n");
    t.write(t.system() + "/Pool/index.theme", "[Icon Theme]\nInherits=Loop\nDirectories=\n");
    t.write(t.system() + "/Loop/apps/inloop.png");
    FifoReleaser releaser({t.user() + "/hicolor/index.theme", t.user() + "/hicolor/48x48/apps/app.png",
                           t.user() + "/hicolor/48x48/apps/only.png", t.user() + "/Fifo/index.theme"});

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(t.rel(t.themes("hicolor").find("app", 48)), "system/hicolor/48x48/apps/app.png");
    EXPECT_EQ(t.themes("hicolor").find("only", 48), "");
    EXPECT_EQ(t.rel(t.themes("Fifo").find("app", 48)), "system/hicolor/48x48/apps/app.png");
    EXPECT_EQ(t.rel(t.themes("Loop").find("inloop", 48)), "system/Loop/apps/inloop.png");
    EXPECT_EQ(t.rel(t.themes("Loop").find("app", 48)), "system/hicolor/48x48/apps/app.png");
    EXPECT_EQ(t.themes("Loop").find("nothing", 48), "");
    EXPECT_EQ(t.themes("../system/Loop").find("inloop", 48), "");
    EXPECT_LT(clock.elapsed(), kWaitedOnAFifoMs) << "waited on a FIFO";
}
