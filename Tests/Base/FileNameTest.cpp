// Names as bytes: every byte string comes back as itself through the path text, and the display
// text of each awkward name is one line that shows what the name really is.
#include "Core/Base/FileName.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(FileName, BytesComeBackAsThemselves) {
    const QByteArray cases[] = {
        "plain.txt",
        "caf\xc3\xa9",
        "bad\xff"
        "cache",
        "\xff\xfe\x80",
        "\xc3",                 // a sequence cut short
        "\xc0\xaf",             // an overlong "/"
        "\xed\xa0\x80",         // an encoded surrogate
        "\xf0\x9f\x93\x81.png", // a character outside the first plane
        "\xf0\x9f\x93\x81\xff", // …followed by a byte of an escape's range
        "\xf4\x90\x80\x80",     // past U+10FFFF
    };
    for (const QByteArray& b : cases) {
        const QString text = FileName::fromBytes(b);
        EXPECT_EQ(FileName::toBytes(text), b) << b.toHex().constData();
        EXPECT_EQ(FileName::isValidUtf8(b.toStdString()), text == QString::fromUtf8(b))
            << b.toHex().constData();
    }
    // Valid names read exactly as Qt reads them, so the two never disagree on ordinary files.
    EXPECT_EQ(FileName::fromBytes(QByteArray("caf\xc3\xa9 \xf0\x9f\x93\x81")),
              QFile::decodeName("caf\xc3\xa9 \xf0\x9f\x93\x81"));
    // Two names that Qt reads as the same text stay two paths.
    EXPECT_NE(FileName::fromBytes(QByteArray("a\xff")), FileName::fromBytes(QByteArray("a\xfe")));
}

TEST(FileName, DisplayIsOneHonestLine) {
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"a%b.txt", "a%b.txt"},
        {"new\nline.txt", "new\\nline.txt"},
        {"tab\there", "tab\\there"},
        {"cr\r\x01\x7f", "cr\\r\\x01\\x7F"},
        {"rtl\xe2\x80\xaetxt.exe", "rtl\\u202Etxt.exe"},
        {"iso\xe2\x81\xa7x\xe2\x81\xa9", "iso\\u2067x\\u2069"},
        {"para\xe2\x80\xa8"
         "graph",
         "para\\u2028graph"},
        {"c1\xc2\x85", "c1\\u0085"},
        {"bad\xff"
         "cache",
         "bad\\xFFcache"},
        // Names that differ never read alike.
        {"bad\xef\xbf\xbd"
         "cache",
         QString::fromUtf8("bad\xef\xbf\xbd"
                           "cache")},
        {"back\\nslash", "back\\\\nslash"},
        {"\\x41", "\\\\x41"},
        {"   ", "\\x20\\x20\\x20"},
        {" lead and trail ", "\\x20lead and trail\\x20"},
        {"\xc2\xa0nbsp", "\\u00A0nbsp"},
        {"zero\xe2\x80\x8bwidth\xe2\x80\x8f", "zero\\u200Bwidth\\u200F"},
        {"-rf", "-rf"},
        {"caf\xc3\xa9 \xf0\x9f\x93\x81", QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x93\x81")},
        // A name not in composed form shows what would compose, so it never reads as its twin.
        {"caf\xc3\xa9.txt", QString::fromUtf8("caf\xc3\xa9.txt")},
        {"cafe\xcc\x81.txt", "cafe\\u0301.txt"},
        {"\xe2\x84\xab", "\\u212B"},
        {"\xc3\x85", QString::fromUtf8("\xc3\x85")},
        {"\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab", QString::fromUtf8("\xe1\x84\x92") + "\\u1161\\u11AB"},
        {"\xed\x95\x9c", QString::fromUtf8("\xed\x95\x9c")},
        // A mark in a composed name is part of the writing and stays.
        {"\xe0\xa4\x95\xe0\xa4\xbf", QString::fromUtf8("\xe0\xa4\x95\xe0\xa4\xbf")},
        {"bad\xff"
         "e\xcc\x81",
         "bad\\xFFe\\u0301"},
        // Line breaks and reordering marks of every kind are escaped as the controls are.
        {"nel\xc2\x85x", "nel\\u0085x"},
        {"ls\xe2\x80\xa8ps\xe2\x80\xa9", "ls\\u2028ps\\u2029"},
        {"ff\x0cvt\x0b", "ff\\x0Cvt\\x0B"},
        {"bom\xef\xbb\xbf", "bom\\uFEFF"},
        {"alm\xd8\x9c", "alm\\u061C"},
    };
    for (const auto& c : cases) {
        const QString shown = FileName::display(FileName::fromBytes(c.bytes));
        EXPECT_EQ(shown, c.shown) << c.bytes.toHex().constData();
        for (const char32_t u : shown.toUcs4()) {
            const QChar::Category k = QChar::category(u);
            EXPECT_FALSE(k == QChar::Other_Control || k == QChar::Other_Format ||
                         k == QChar::Separator_Line || k == QChar::Separator_Paragraph ||
                         k == QChar::Other_Surrogate)
                << c.bytes.toHex().constData();
        }
    }
    EXPECT_EQ(FileName::displayLast(FileName::fromBytes(QByteArray("/x/y\n/new\nline"))), "new\\nline");
    // A path shows each component as a list shows that name: a folder's edge spaces too.
    EXPECT_EQ(FileName::displayPath(FileName::fromBytes(QByteArray("/home/ a /b\n/c\xff "))),
              "/home/\\x20a\\x20/b\\n/c\\xFF\\x20");
    EXPECT_EQ(FileName::displayPath(u"relative/x"), "relative/x");
}

TEST(FileName, UrlsCarryTheBytes) {
    const QUrl u = FileName::url(FileName::fromBytes(QByteArray("/tmp/a b%\xff.txt")));
    EXPECT_EQ(u.toEncoded(), "file:///tmp/a%20b%25%FF.txt");
    EXPECT_EQ(FileName::url(QStringLiteral("/tmp/caf\u00e9")).toLocalFile(),
              QStringLiteral("/tmp/caf\u00e9"));
}
