/*
 * Turns ini-style text into groups of keys, and the main group of a desktop entry into one value
 * per key for a single locale. parseDesktopEntry first runs parseIni, which leaves values raw,
 * then undoes their escapes and lets the best localized value replace the plain one. The parsers
 * work on text already in memory and keep no state between calls; only messagesLocale looks
 * outside its arguments, at the environment.
 */
#include "Platform/Desktop/DesktopEntryFile.h"

#include <QStringList>

namespace {
// lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang: the order the menus choose in.
QStringList localeKeys(const QString& locale) {
    QString l = locale;
    const int dot = l.indexOf('.');
    QString modifier;
    const int at = l.indexOf('@');
    // The modifier is saved before the encoding is cut off, as it stands behind it:
    // "de_DE.UTF-8@euro" leaves "de_DE" and "@euro", giving de_DE@euro, de_DE, de@euro, de.
    if (at >= 0) modifier = l.mid(at);
    if (dot >= 0)
        l = l.left(dot);
    else if (at >= 0)
        l = l.left(at);
    // These locales have no translations to look for, and an empty list leaves the plain values
    // standing.
    if (l.isEmpty() || l == QLatin1String("C") || l == QLatin1String("POSIX")) return {};
    const QString lang = l.section('_', 0, 0);
    QStringList keys;
    if (!modifier.isEmpty()) keys << l + modifier;
    keys << l;
    if (l != lang) {
        if (!modifier.isEmpty()) keys << lang + modifier;
        keys << lang;
    }
    keys.removeDuplicates();
    return keys;
}
} // namespace

QString Platform::unescapeDesktopValue(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar n = raw.at(++i);
        switch (n.unicode()) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += c, out += n;
            break; // \; and the like stay for list values
        }
    }
    return out;
}

Platform::IniText Platform::parseIni(const QString& text) {
    IniText ini;
    QString group;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            // Indexing creates the group even if no key follows, so an empty group still counts as
            // present.
            ini.groups[group];
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Skips lines with no "=" or nothing before it, and keys that come before the first group.
        // Only the first "=" splits, so "Exec=app --x=1" keeps "app --x=1" whole.
        if (eq <= 0 || group.isEmpty()) continue;
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        QHash<QString, QString>& g = ini.groups[group];
        if (!g.contains(key)) g.insert(key, value);
        ini.repeated[group + '/' + key] << value;
    }
    return ini;
}

std::optional<Platform::DesktopEntryKeys> Platform::parseDesktopEntry(const QByteArray& text,
                                                                      const QString& locale) {
    const IniText ini = parseIni(QString::fromUtf8(text));
    const auto entry = ini.groups.constFind(QStringLiteral("Desktop Entry"));
    if (entry == ini.groups.constEnd()) return std::nullopt;
    const QStringList wanted = localeKeys(locale);
    QHash<QString, QString> plain;
    QHash<QString, std::pair<int, QString>> localized; // key → (rank, value), lower rank wins
    for (auto kv = entry->cbegin(); kv != entry->cend(); ++kv) {
        const QString& key = kv.key();
        const QString value = unescapeDesktopValue(kv.value());
        const qsizetype open = key.indexOf('[');
        if (open < 0) {
            plain.insert(key, value);
            continue;
        }
        if (!key.endsWith(']')) continue;
        // The rank is the position in the wanted list: for de_DE, "Name[de_DE]" ranks 0 and
        // "Name[de]" ranks 1. Ranks are needed because a hash is walked in no set order.
        const int rank = int(wanted.indexOf(key.mid(open + 1, key.size() - open - 2)));
        if (rank < 0) continue;
        const QString base = key.left(open);
        auto it = localized.find(base);
        if (it == localized.end() || rank < it->first) localized.insert(base, {rank, value});
    }
    // Runs after the walk so that a localized value replaces the plain one whichever came first; a
    // key that exists only in localized form gets its value here too.
    for (auto it = localized.cbegin(); it != localized.cend(); ++it)
        plain.insert(it.key(), it->second);
    return DesktopEntryKeys{plain};
}

QString Platform::execProgram(const QString& exec) {
    const QString s = exec.trimmed();
    if (s.isEmpty()) return {};
    // Without an opening quote the word ends at the first space; with one, "/opt/My App/run" stays
    // in one piece.
    if (!s.startsWith('"')) return s.section(' ', 0, 0);
    QString out;
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == '"') return out;
        if (c == '\\' && i + 1 < s.size()) {
            out += s.at(++i);
            continue;
        }
        out += c;
    }
    return {}; // an unclosed quote starts nothing
}

QString Platform::messagesLocale() {
    // The first variable that is not empty decides, so one set to nothing counts as unset.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString l = qEnvironmentVariable(v);
        if (!l.isEmpty()) return l;
    }
    return {};
}
