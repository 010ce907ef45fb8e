#include "Core/Base/FileName.h"

#include <algorithm>

namespace {
void appendEscape(QString& out, const char* prefix, uint value, int width) {
    out += QLatin1String(prefix);
    out += QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

// Characters that draw nothing or reorder what follows: a name holding one could pass for another.
bool isHidden(char16_t u) {
    return (u >= 0x80 && u <= 0x9F) || u == 0xAD || u == 0x061C || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x2028 && u <= 0x202E) || (u >= 0x2060 && u <= 0x2069) || u == 0xFEFF;
}
// In a name that is not composed, what composition would change: a combining mark, a character
// composition replaces (U+212B ANGSTROM SIGN by U+00C5), a vowel or final Hangul jamo.
bool composes(QStringView name, qsizetype i) {
    const QChar c = name[i];
    if (c.isMark()) return true;
    if (c.unicode() >= 0x1160 && c.unicode() <= 0x11FF) return true;
    if (c.isSurrogate()) return false;
    const QString one(c);
    return one.normalized(QString::NormalizationForm_C) != one;
}
} // namespace

QString FileName::display(QStringView name) {
    // Spaces at either end (a name of spaces only included) are shown as escapes, or "a " and "a"
    // would read alike.
    qsizetype lead = 0, trail = name.size();
    while (lead < trail && name[lead].isSpace())
        ++lead;
    while (trail > lead && name[trail - 1].isSpace())
        --trail;
    bool composed = true;
    // Below U+0300 nothing composes, which spares most names the normalisation.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x300; })) {
        const QString whole = name.toString();
        composed = whole.normalized(QString::NormalizationForm_C) == whole;
    }
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            const char32_t wide = QChar::surrogateToUcs4(u, name[i + 1].unicode());
            if (!composed && QChar::category(wide) >= QChar::Mark_NonSpacing &&
                QChar::category(wide) <= QChar::Mark_Enclosing)
                appendEscape(out, "\\U", uint(wide), 8);
            else
                out += name.mid(i, 2);
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            appendEscape(out, "\\x", u - 0xDC00, 2); // a byte that is not UTF-8, as its value
        } else if (QChar::isSurrogate(u)) {
            appendEscape(out, "\\u", u, 4);
        } else if (u == u'\\') {
            out += QLatin1String("\\\\");
        } else if (u == u'\n') {
            out += QLatin1String("\\n");
        } else if (u == u'\t') {
            out += QLatin1String("\\t");
        } else if (u == u'\r') {
            out += QLatin1String("\\r");
        } else if (u < 0x20 || u == 0x7F) {
            appendEscape(out, "\\x", u, 2);
        } else if (isHidden(u)) {
            appendEscape(out, "\\u", u, 4);
        } else if ((i < lead || i >= trail) && u < 0x80) {
            appendEscape(out, "\\x", u, 2);
        } else if (i < lead || i >= trail || (!composed && composes(name, i))) {
            appendEscape(out, "\\u", u, 4);
        } else {
            out += QChar(u);
        }
    }
    return out;
}

QString FileName::displayLast(QStringView path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return display(slash < 0 ? path : path.mid(slash + 1));
}

QString FileName::displayPath(QStringView path) {
    QString out;
    qsizetype from = 0;
    while (from <= path.size()) {
        qsizetype slash = path.indexOf(QLatin1Char('/'), from);
        if (slash < 0) slash = path.size();
        out += display(path.mid(from, slash - from));
        if (slash < path.size()) out += QLatin1Char('/');
        from = slash + 1;
    }
    return out;
}
