#include "Core/WiFi/WiFiQR.h"

#include "Core/WiFi/QRCode.h"

#include <cmath>

QString WiFiQR::escape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        // The five characters are all ASCII, so walking code units escapes exactly them.
        if (c == u'\\' || c == u';' || c == u',' || c == u':' || c == u'"') out += u'\\';
        out += c;
    }
    return out;
}

QString WiFiQR::payload(const QString& ssid, const QString& password, const QString& security, bool hidden) {
    const QString type = security.contains("Open")  ? QStringLiteral("nopass")
                         : security.contains("WEP") ? QStringLiteral("WEP")
                                                    : QStringLiteral("WPA");
    QString out = "WIFI:T:" + type + ";S:" + escape(ssid) + ";";
    if (type != "nopass") out += "P:" + escape(password) + ";";
    if (hidden) out += "H:true;";
    return out + ";";
}

std::optional<WiFiQR::Bitmap> WiFiQR::image(const QString& text, double scale, double quietZone) {
    const std::optional<QRCode::Matrix> code = QRCode::encode(text.toUtf8());
    const int px = int(std::lround(scale)), quiet = int(std::lround(quietZone));
    if (!code || px < 1 || quiet < 0) return std::nullopt;
    Bitmap b;
    b.width = b.height = (code->size + 2 * quiet) * px;
    b.pixels = QByteArray(qsizetype(b.width) * b.height, char(255));
    for (int y = 0; y < code->size; ++y)
        for (int x = 0; x < code->size; ++x) {
            if (!code->at(x, y)) continue;
            for (int dy = 0; dy < px; ++dy) {
                char* row = b.pixels.data() + qsizetype((quiet + y) * px + dy) * b.width + (quiet + x) * px;
                std::fill(row, row + px, char(0));
            }
        }
    return b;
}
