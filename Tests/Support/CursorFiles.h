#pragma once
// Cursor files in the X cursor library's format, one image each, for the tests and the start-up
// checks: a plain one, and one whose image header claims a size no cursor has.
#include <QByteArray>
#include <QtEndian>

// One `width` × `height` image; `pixels` false leaves the pixels out, as a file that only claims
// the image does.
inline QByteArray cursorFile(quint32 width, quint32 height, bool pixels = true) {
    QByteArray b;
    const auto word = [&b](quint32 v) {
        char w[4];
        qToLittleEndian<quint32>(v, w);
        b.append(w, 4);
    };
    b.append("Xcur");
    word(16);         // header size
    word(0x10000);    // version
    word(1);          // one table entry
    word(0xfffd0002); // an image
    word(width);      // its nominal size
    word(28);         // where it starts
    word(36);
    word(0xfffd0002);
    word(width);
    word(1);
    word(width);
    word(height);
    word(0); // hot spot
    word(0);
    word(0); // delay
    if (pixels) b.append(QByteArray(qsizetype(width) * height * 4, '\x7f'));
    return b;
}
