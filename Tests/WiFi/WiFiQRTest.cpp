// The Wi-Fi join code and its QR image. The image is read back with an independent decoder
// (zxing-cpp), so a wrong table, a misplaced module or a bad mask shows as a code no phone reads.
#include "Core/WiFi/WiFiQR.h"
#include "Core/WiFi/QRCode.h"
#include "Tests/Support/QtPrint.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

namespace {
std::optional<QByteArray> decode(const WiFiQR::Bitmap& b) {
    const ZXing::ImageView view(reinterpret_cast<const uint8_t*>(b.pixels.constData()), b.width, b.height,
                                ZXing::ImageFormat::Lum);
    const ZXing::Result r = ZXing::ReadBarcode(
        view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true));
    if (!r.isValid()) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(r.bytes().size()));
}
} // namespace

TEST(WiFiQR, EscapeBackslashesTheFiveSpecialCharactersOnly) {
    EXPECT_EQ(WiFiQR::escape(QString::fromUtf8("Café;Wi-Fi")), QString::fromUtf8("Café\\;Wi-Fi"));
    EXPECT_EQ(WiFiQR::escape("a\\b\\"), "a\\\\b\\\\");
    EXPECT_EQ(WiFiQR::escape("x:y,z\"w"), "x\\:y\\,z\\\"w");
    EXPECT_EQ(WiFiQR::escape("it's $5 here"), "it's $5 here");
}

TEST(WiFiQR, PayloadPicksTheTypeCaseSensitively) {
    struct Case {
        QString security;
        bool hidden;
        QString want;
    };
    const Case cases[] = {
        {"Open (no password!)", false, "WIFI:T:nopass;S:Ho\\;me;;"},
        {"WEP (insecure)", true, "WIFI:T:WEP;S:Ho\\;me;P:p\\:w;H:true;;"},
        {"Enterprise", false, "WIFI:T:WPA;S:Ho\\;me;P:p\\:w;;"},
        {"open", false, "WIFI:T:WPA;S:Ho\\;me;P:p\\:w;;"},
        {"WPA2 Personal", false, "WIFI:T:WPA;S:Ho\\;me;P:p\\:w;;"},
        {"", true, "WIFI:T:WPA;S:Ho\\;me;P:p\\:w;H:true;;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WiFiQR::payload("Ho;me", "p:w", c.security, c.hidden), c.want) << c.security.toStdString();
    EXPECT_EQ(WiFiQR::payload("Home", "", "WPA2 Personal", false), "WIFI:T:WPA;S:Home;P:;;");
}

TEST(WiFiQR, TheImageDecodesBackToExactlyThePayload) {
    const QString code =
        WiFiQR::payload(QString::fromUtf8("Café;Wi-Fi"), "p:a,s\\s\"w", "WPA2 Personal", false);
    const std::optional<WiFiQR::Bitmap> b = WiFiQR::image(code, 12, 4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, b->height);
    EXPECT_EQ(b->width % 12, 0);
    const QRCode::Matrix m = *QRCode::encode(code.toUtf8());
    EXPECT_EQ(b->width, (m.size + 8) * 12);
    // The quiet zone is light all round.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(uchar(b->pixels[i * b->width + i]), 255);
    EXPECT_EQ(decode(*b), code.toUtf8());
}

// Lengths at the edges of the versions' capacities and up to version 40, so every block layout
// (short and long blocks, version information, many alignment patterns) is read back once.
TEST(WiFiQR, EveryVersionsLayoutDecodes) {
    struct Case {
        int length;
        int version;
    };
    const Case cases[] = {{0, 1},   {14, 1},   {15, 2},   {26, 2},   {27, 3},    {100, 6},   {122, 7},
                          {123, 8}, {213, 10}, {400, 15}, {700, 21}, {1000, 26}, {1500, 32}, {2331, 40}};
    for (const Case& c : cases) {
        QByteArray bytes;
        for (int i = 0; i < c.length; ++i)
            bytes.append(char('!' + (i * 7) % 90));
        const std::optional<QRCode::Matrix> m = QRCode::encode(bytes);
        ASSERT_TRUE(m) << c.length;
        EXPECT_EQ(m->version, c.version) << c.length;
        EXPECT_EQ(m->size, 17 + 4 * c.version);
        const std::optional<WiFiQR::Bitmap> b = WiFiQR::image(QString::fromLatin1(bytes), 3, 4);
        EXPECT_EQ(decode(*b), bytes) << c.length;
    }
    EXPECT_FALSE(QRCode::encode(QByteArray(2332, 'a')));
    EXPECT_FALSE(WiFiQR::image(QString(2332, 'a'), 12, 4));
}
