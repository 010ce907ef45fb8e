#pragma once
// The Wi-Fi join code phone cameras recognise ("WIFI:T:…;S:…;P:…;;") and its QR image as a
// plain 8-bit grey bitmap, so the sheet and the dump can draw or check it without QtGui here.
#include <QByteArray>
#include <QString>
#include <optional>

namespace WiFiQR {
struct Bitmap {
    int width = 0, height = 0;
    QByteArray pixels; // row by row, one byte per pixel: 0 dark, 255 light
};
QString escape(const QString& s);
QString payload(const QString& ssid, const QString& password, const QString& security, bool hidden);
// The code for the text's UTF-8 bytes at level M, `scale` pixels per module, with a light margin
// of `quietZone` modules; nothing when the text is too long for a QR code.
std::optional<Bitmap> image(const QString& text, double scale, double quietZone);
} // namespace WiFiQR
