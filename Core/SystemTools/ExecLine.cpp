/*
 * Splits two command line dialects into argument lists, each in a single pass over the characters
 * that gathers the current word and emits it at unquoted white space. A separate flag records that
 * a word has begun, which lets an explicitly quoted empty argument survive while runs of blanks
 * produce nothing. An unclosed quote isn't an error: the text gathered so far becomes the last
 * argument.
 */
#include "Core/SystemTools/ExecLine.h"

#include "Platform/Desktop/DesktopEntryFile.h"

QStringList ExecLine::splitDesktopExec(const QString& exec) {
    // String-level escapes must go first, since the quoting rules below apply to the unescaped
    // value.
    const QString line = Platform::unescapeDesktopValue(exec);
    QStringList args;
    QString current;
    bool inWord = false, quoted = false, onlyCodes = true;
    auto finish = [&] {
        // An argument that was nothing but field codes stands for files the launcher would
        // pass: with none given, it disappears.
        if (inWord && !(onlyCodes && current.isEmpty())) args << current;
        current.clear();
        inWord = false;
        onlyCodes = true;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == '"') {
                // Closing the quote doesn't end the word, so "a b"c gives the single argument a
                // bc.
                quoted = false;
            } else if (c == '\\' && i + 1 < line.size() &&
                       QStringLiteral("\"`$\\").contains(line.at(i + 1))) {
                current += line.at(++i);
            } else if (c == '%' && i + 1 < line.size() && line.at(i + 1) == '%') {
                current += line.at(++i); // a literal "%" is written doubled, quoted or not
            } else {
                // Field codes are expanded only outside quotes; a quoted %f stays as text.
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            finish();
        } else if (c == '"') {
            inWord = true;
            quoted = true;
            // Marks the word as real text, so "" is kept as an empty argument.
            onlyCodes = false;
        } else if (c == '%' && i + 1 < line.size()) {
            inWord = true;
            // Takes the code letter along with the percent sign and drops both: --file=%f becomes
            // --file=, while a lone %U vanishes.
            const QChar code = line.at(++i);
            if (code == '%') {
                current += '%';
                onlyCodes = false;
            }
        } else {
            inWord = true;
            onlyCodes = false;
            current += c;
        }
    }
    finish();
    return args;
}

namespace {
int hexValue(QChar c) {
    if (c >= '0' && c <= '9') return c.unicode() - '0';
    if (c >= 'a' && c <= 'f') return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c.unicode() - 'A' + 10;
    return -1;
}

// One C-style escape after a backslash at `i`; advances `i` past it.
QString systemdEscape(const QString& line, qsizetype& i) {
    // A backslash at the very end of the line adds nothing.
    if (i + 1 >= line.size()) return {};
    const QChar n = line.at(++i);
    switch (n.unicode()) {
    case 'a':
        return QStringLiteral("\a");
    case 'b':
        return QStringLiteral("\b");
    case 'f':
        return QStringLiteral("\f");
    case 'n':
        return QStringLiteral("\n");
    case 'r':
        return QStringLiteral("\r");
    case 't':
        return QStringLiteral("\t");
    case 'v':
        return QStringLiteral("\v");
    case 's':
        return QStringLiteral(" ");
    case 'x':
        // Here i stands on the x, and both digits must exist: \x41 gives 4 * 16 + 1 = 65, the
        // letter A. Otherwise only the x is returned and the caller reads what follows as ordinary
        // text.
        if (i + 2 < line.size() && hexValue(line.at(i + 1)) >= 0 && hexValue(line.at(i + 2)) >= 0) {
            const int v = hexValue(line.at(i + 1)) * 16 + hexValue(line.at(i + 2));
            i += 2;
            return QString(QChar(v));
        }
        return QStringLiteral("x");
    default:
        // Covers quotes and the backslash itself, which stand for themselves once escaped.
        return QString(n);
    }
}
} // namespace

QStringList ExecLine::splitSystemdExec(const QString& execStart) {
    QString line = execStart.trimmed();
    // "-", "@", ":", "+", "!" (and "!!") change how systemd starts the program, not which.
    qsizetype start = 0;
    bool argv0 = false;
    // Prefixes may come in any order. The comparison stands left of the || so that start advances
    // on every pass, even once "@" has been seen; for "@-/bin/sh name -c" the result is /bin/sh
    // and -c.
    while (start < line.size() && QStringLiteral("-@:+!").contains(line.at(start)))
        argv0 = line.at(start++) == '@' || argv0;
    line = line.mid(start);
    QStringList args;
    QString current;
    bool inWord = false;
    // A null character means outside quotes; otherwise it holds the opening mark, and only the
    // same mark closes it, so "it's" stays whole.
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (c == '\\')
                current += systemdEscape(line, i);
            else
                current += c;
            continue;
        }
        if (c.isSpace()) {
            if (inWord) args << current;
            current.clear();
            inWord = false;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == '\\') {
            current += systemdEscape(line, i);
            inWord = true;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) args << current;
    // With "@" the second word is only the name the program is shown under.
    if (argv0 && args.size() > 1) args.removeAt(1);
    return args;
}
