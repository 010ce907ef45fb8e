#include "Core/Security/LaunchItems.h"

#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// The value-level escapes of a desktop entry file.
QString unescapeValue(const QString& v) {
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 >= v.size()) {
            out += v[i];
            continue;
        }
        const QChar c = v[i + 1];
        if (!QStringLiteral("sntr\\").contains(c)) {
            out += v[i]; // not a value escape: the command line's own quoting reads it
            continue;
        }
        ++i;
        out += c == 's'   ? QChar(' ')
               : c == 'n' ? QChar('\n')
               : c == 't' ? QChar('\t')
               : c == 'r' ? QChar('\r')
                          : c;
    }
    return out;
}

// key → value of one group of an ini-style file; localized keys are left out.
QHash<QString, QString> group(const QString& file, const QString& name) {
    QHash<QString, QString> out;
    bool inside = false;
    for (const QByteArray& raw : Platform::readFile(file).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            inside = line == '[' + name + ']';
            continue;
        }
        const int eq = line.indexOf('=');
        if (!inside || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        if (key.contains('[') || out.contains(key)) continue;
        out.insert(key, line.mid(eq + 1).trimmed());
    }
    return out;
}

QStringList filesIn(const QString& dir, const QString& pattern) {
    QStringList out;
    const QDir d(dir);
    for (const QString& f : d.entryList({pattern}, QDir::Files | QDir::System, QDir::Name))
        out << d.filePath(f);
    return out;
}

LaunchItem item(const QString& label, const QString& file, const QStringList& args, LaunchItem::Scope scope) {
    LaunchItem i;
    i.label = label;
    i.file = file;
    i.arguments = args;
    if (!args.isEmpty()) {
        i.arguments[0] = LaunchItems::resolve(args[0]);
        i.program = i.arguments[0];
    }
    i.scope = scope;
    return i;
}
} // namespace

QString LaunchItems::resolve(const QString& program) {
    if (program.isEmpty() || program.contains('/')) return program;
    for (const char* dir : {"/usr/local/bin/", "/usr/bin/", "/bin/"}) {
        const QString candidate = QString::fromLatin1(dir) + program;
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return program;
}

QStringList LaunchItems::splitExec(const QString& exec) {
    const QString text = unescapeValue(exec);
    QStringList out;
    QString current;
    bool inWord = false, quoted = false, hadCode = false;
    auto finish = [&] {
        if (inWord && !(hadCode && current.isEmpty())) out << current;
        current.clear();
        inWord = quoted = hadCode = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < text.size() && QStringLiteral("\"`$\\").contains(text[i + 1]))
                current += text[++i];
            else
                current += c;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            finish();
        } else if (c == '"') {
            inWord = quoted = true;
        } else if (c == '%' && i + 1 < text.size()) {
            inWord = true;
            if (text[++i] == '%')
                current += '%';
            else
                hadCode = true; // a field code the launcher would fill in
        } else {
            inWord = true;
            current += c;
        }
    }
    finish();
    return out;
}

QStringList LaunchItems::splitExecStart(const QString& value) {
    QString text = value.trimmed();
    int p = 0;
    bool argv0 = false;
    while (p < text.size() && QStringLiteral("-@:+!").contains(text[p]))
        argv0 = argv0 || text[p++] == '@';
    text = text.mid(p);
    QStringList out;
    QString current;
    bool inWord = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            current += n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n;
            inWord = true;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                current += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) out << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) out << current;
    // With "@" the second word is only the name the program is shown under.
    if (argv0 && out.size() > 1) out.removeAt(1);
    return out;
}

QList<LaunchItem> LaunchItems::autostart(const QString& dir, LaunchItem::Scope scope) {
    QList<LaunchItem> out;
    for (const QString& file : filesIn(dir, "*.desktop")) {
        const QHash<QString, QString> entry = group(file, "Desktop Entry");
        QString label = unescapeValue(entry.value("Name"));
        if (label.isEmpty()) label = QFileInfo(file).completeBaseName();
        out << item(label, file, splitExec(entry.value("Exec")), scope);
    }
    return out;
}

QList<LaunchItem> LaunchItems::units(const QString& dir, LaunchItem::Scope scope) {
    QList<LaunchItem> out;
    for (const QString& file : filesIn(dir, "*.service")) {
        LaunchItem i = item(QFileInfo(file).fileName(), file,
                            splitExecStart(group(file, "Service").value("ExecStart")), scope);
        i.isUnit = true;
        out << i;
    }
    return out;
}

QList<LaunchItem> LaunchItems::crontab(const QString& output) {
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\s*="));
    QList<LaunchItem> out;
    for (const QString& raw : output.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || assignment.match(line).hasMatch()) continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const int skip = line.startsWith('@') ? 1 : 5;
        if (fields.size() <= skip) continue;
        // cron hands the rest of the line to the shell as it stands.
        const QString command = fields.mid(skip).join(' ');
        out << item(line, {}, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), command}, LaunchItem::user);
    }
    return out;
}
