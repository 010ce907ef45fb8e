#include "Platform/Kernel/PathBytes.h"

namespace {
constexpr char16_t kEscapeBase = 0xDC00; // + a byte from 0x80 to 0xFF

// The length of the valid UTF-8 sequence at `i` and its code point, 0 when the byte there starts
// none. Overlong forms, surrogates and values past U+10FFFF are not valid: they would read back
// as other bytes.
int sequenceAt(std::string_view s, size_t i, char32_t& cp) {
    const auto c = uint8_t(s[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    int len = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + size_t(len) > s.size()) return 0;
    for (int k = 1; k < len; ++k) {
        const auto cc = uint8_t(s[i + size_t(k)]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool isEscape(char16_t u) {
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}
} // namespace

bool Platform::PathBytes::isValidUtf8(std::string_view bytes) {
    char32_t cp = 0;
    for (size_t i = 0; i < bytes.size();) {
        const int len = sequenceAt(bytes, i, cp);
        if (len == 0) return false;
        i += size_t(len);
    }
    return true;
}

QString Platform::PathBytes::fromBytes(QByteArrayView bytes) {
    const std::string_view s(bytes.data(), size_t(bytes.size()));
    if (isValidUtf8(s)) return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        const int len = sequenceAt(s, i, cp);
        if (len == 0) {
            out += QChar(char16_t(kEscapeBase + uint8_t(s[i])));
            ++i;
            continue;
        }
        out += QString::fromUcs4(&cp, 1);
        i += size_t(len);
    }
    return out;
}

QByteArray Platform::PathBytes::toBytes(QStringView path) {
    bool escaped = false;
    for (QChar c : path)
        if (c.isSurrogate()) {
            escaped = true;
            break;
        }
    if (!escaped) return path.toUtf8();
    QByteArray out;
    out.reserve(path.size() * 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path[i + 1].unicode())) {
            out += path.mid(i, 2).toUtf8();
            ++i;
        } else if (isEscape(u)) {
            out += char(u - kEscapeBase);
        } else {
            out += path.mid(i, 1).toUtf8(); // a stray surrogate no name could have held
        }
    }
    return out;
}

QUrl Platform::PathBytes::url(QStringView path) {
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + toBytes(path).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

QString Platform::PathBytes::uri(QStringView path) {
    return QString::fromLatin1(QByteArrayLiteral("file://") + toBytes(path).toPercentEncoding("/"));
}

QString Platform::PathBytes::environment(const char* variable) {
    return fromBytes(qgetenv(variable));
}
