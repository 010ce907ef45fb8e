/*
 * Checks how an update feed is reduced to its newest item and how two version strings are
 * compared. Small XML documents are built in memory by feed(), passed to UpdateFeed::newest and
 * flattened by key() into one short string, so a whole result fits in a table row. The tables fix
 * the tie and fallback rules that decide whether an update is offered. A last test feeds in nested
 * entities and limits how much text may come out.
 */
#include "Core/Cleanup/UpdateFeed.h"
#include "Core/Cleanup/AppUpdateChecker.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {
// Wraps the items in a complete document that binds the sparkle prefix, which the version
// attributes and elements need.
QByteArray feed(const QByteArray& items) {
    return "<?xml version=\"1.0\"?><rss "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel>" +
           items + "</channel></rss>";
}
// Writes a result as "short/build". "none" means that no item was found, "-" a missing value and
// an empty side a value that is present but empty, so "/5" and "-/5" are different results.
QString key(const std::optional<UpdateFeed::Item>& i) {
    if (!i) return "none";
    return i->shortVersion.value_or("-") + "/" + i->build.value_or("-");
}
} // namespace

TEST(UpdateFeedTest, VersionComparison) {
    // Parts are compared as numbers, so 10 is newer than 9, and missing parts count as zero, so
    // 1.0 equals 1.0.0. Empty parts are skipped: "1..2" acts as 1.2 and beats 1.1. Spaces and tabs
    // around a version are ignored, but a leading line break makes it unusable. An empty version
    // on the right gives no update.
    const struct {
        const char *a, *b;
        bool newer;
    } cases[] = {
        {"2.0", "1.9.9", true},      {"1.10", "1.9", true},    {"1.0", "1.0.0", false},
        {"2.0 beta 3", "1.9", true}, {" \t3.1 ", "3.0", true}, {"beta2", "1.0", false},
        {"2.0", "", false},          {"1..2", "1.1", true},    {"\n2.0", "1.0", false},
        {"1.0", "1.0.1", false},     {"1.0.1", "1.0", true},   {"9", "10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppUpdateChecker::isNewer(c.a, c.b), c.newer) << c.a << " than " << c.b;
}

// An item replaces the best so far only if it is strictly newer, so equal versions keep the first.
// In the cut document the 17 bytes removed are the 16 of the closing channel and rss tags plus the
// last bracket of the enclosure. The second item is therefore incomplete, and the first one,
// already read, still counts.
TEST(UpdateFeedTest, NewestItemTable) {
    const struct {
        const char* what;
        QByteArray doc;
        const char* expected;
    } cases[] = {
        {"enclosure with both",
         feed("<item><enclosure sparkle:shortVersionString=\"1.2\" sparkle:version=\"12\"/></item>"),
         "1.2/12"},
        {"child elements trimmed",
         feed("<item><sparkle:shortVersionString>\n  2.0\n</sparkle:shortVersionString>"
              "<sparkle:version> 200 </sparkle:version></item>"),
         "2.0/200"},
        {"empty element keeps, empty attribute sets",
         feed("<item><enclosure sparkle:shortVersionString=\"\" sparkle:version=\"5\"/>"
              "<sparkle:version>  </sparkle:version></item>"),
         "/5"},
        {"outside any item",
         feed("<enclosure sparkle:shortVersionString=\"9\"/><sparkle:version>9</sparkle:version>"), "none"},
        {"no version replaced", feed("<item/><item><enclosure sparkle:version=\"3\"/></item>"), "-/3"},
        {"leading letters never replaced",
         feed("<item><enclosure sparkle:shortVersionString=\"beta\"/></item>"
              "<item><enclosure sparkle:shortVersionString=\"2.0\"/></item>"),
         "beta/-"},
        {"oldest first",
         feed("<item><enclosure sparkle:shortVersionString=\"1.0\"/></item>"
              "<item><enclosure sparkle:shortVersionString=\"1.1\"/></item>"),
         "1.1/-"},
        {"equal keys keep the first",
         feed("<item><enclosure sparkle:shortVersionString=\"1.0\" sparkle:version=\"1\"/></item>"
              "<item><enclosure sparkle:shortVersionString=\"1.0.0\" sparkle:version=\"2\"/></item>"),
         "1.0/1"},
        // A build number is never weighed against another item's marketing version.
        {"like with like",
         feed("<item><enclosure sparkle:shortVersionString=\"2.0\"/></item>"
              "<item><enclosure sparkle:version=\"300\"/></item>"),
         "2.0/-"},
        {"other prefix", "<rss xmlns:s=\"x\"><item><enclosure s:shortVersionString=\"4\"/></item></rss>",
         "-/-"},
        {"cut inside an item",
         feed("<item><enclosure sparkle:shortVersionString=\"1\"/></item><item>"
              "<enclosure sparkle:shortVersionString=\"7\"/>")
             .chopped(17),
         "1/-"},
        {"CDATA not collected",
         feed("<item><sparkle:shortVersionString><![CDATA[5.0]]></sparkle:shortVersionString></item>"),
         "-/-"},
        {"not XML", "{\"version\": 2}", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key(UpdateFeed::newest(c.doc)), c.expected) << c.what;

    // A feed from the fixture folder, with both kinds of version in it.
    QFile f(fixture("apps/feed-both.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(key(UpdateFeed::newest(f.readAll())), "1.10/1100");
}

TEST(UpdateFeedTest, EntityExpansionStaysBounded) {
    // A "billion laughs" document: the reader's own limit stops it, and nothing is found.
    QByteArray doc = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    QByteArray prev = "a";
    // Each level repeats the one below ten times. Starting from ten letters, nine levels would
    // expand to 10,000,000,000 letters from a document of well under a kilobyte.
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "e" + QByteArray::number(i);
        doc += "<!ENTITY " + name + " \"" + QByteArray("&" + prev + ";").repeated(10) + "\">";
        prev = name;
    }
    // The version refers to the outermost entity, so reading it sets off the whole expansion.
    doc += "]><rss><item><sparkle:version>&" + prev + ";</sparkle:version></item></rss>";
    const auto item = UpdateFeed::newest(doc);
    // The result may be no item, an item without a build, or a build below a million characters.
    // Which of them it is depends on where the XML reader stops.
    EXPECT_TRUE(!item || !item->build || item->build->size() < 1000000);
}
