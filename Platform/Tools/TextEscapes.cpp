/*
 * Works on bytes and decodes UTF-8 last, so \xc3\xa9 joins into one é.
 */
#include "Platform/Tools/TextEscapes.h"

#include <QByteArray>

QString Platform::unescapeHex(const QString& s) {
    QByteArray in = s.toUtf8(), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Both digits must be present; a cut-off escape or one like \xzz stays as written.
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            const int v = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    return QString::fromUtf8(out);
}
