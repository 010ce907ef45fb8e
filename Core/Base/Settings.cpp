#include "Core/Base/Settings.h"

#include "Core/Base/AppPaths.h"
#include "Core/Base/JsonStore.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/SettingKinds.h"
#include "Core/Base/Variants.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <cstdlib>

Settings& Settings::shared() {
    static Settings* instance = [] {
        auto* s = new Settings(AppPaths::configDir() + "/settings.json");
        s->m_shared = true;
        return s;
    }();
    return *instance;
}

namespace {
// Every store writes through one queue, so a store opened on a file reads it after the writes
// asked for before it.
SerialQueue& writes() {
    static SerialQueue* queue = new SerialQueue(QStringLiteral("rurodida.settings"));
    return *queue;
}
} // namespace

Settings::Settings(const QString& filePath, QObject* parent) : QObject(parent), m_file(filePath) {
    load();
}

Settings::~Settings() {
    flush();
}

void Settings::flush() const {
    writes().sync([] {});
}

void Settings::load() {
    flush();
    auto r = m_file.load();
    QMutexLocker l(&m_lock);
    m_stored.clear();
    if (r.ok() && r.document.isObject())
        m_stored = r.document.object().toVariantMap();
    else if (r.ok())
        m_file.setAside();
}

QByteArray Settings::encoded() const {
    QJsonObject o;
    {
        QMutexLocker l(&m_lock);
        o = QJsonObject::fromVariantMap(m_stored);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Settings::Saved Settings::save() const {
    QByteArray bytes = encoded();
    if (bytes.size() > JsonStore::kDefaultMaxBytes) return Saved::tooLarge;
    if (!m_file.mayWrite()) return Saved::failed;
    // Changes that come faster than the disk takes them are written once, as the last of them.
    const quint64 mine = ++*m_latestWrite;
    writes().async([latest = m_latestWrite, mine, path = m_file.path(), bytes = std::move(bytes)] {
        if (*latest == mine) JsonStore::writeBytes(path, bytes);
    });
    return Saved::done;
}

Settings::Saved Settings::saveAndWait() const {
    const QByteArray bytes = encoded();
    if (bytes.size() > JsonStore::kDefaultMaxBytes) return Saved::tooLarge;
    if (!m_file.mayWrite()) return Saved::failed;
    ++*m_latestWrite; // what still waits is older than this and is part of it
    bool written = false;
    writes().sync([&] { written = JsonStore::writeBytes(m_file.path(), bytes); });
    return written ? Saved::done : Saved::failed;
}

void Settings::registerDefaults(const QVariantMap& defaults) {
    QMutexLocker l(&m_lock);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

namespace {
// A value from the command line arrives as text; a key of the table takes the kind its row
// gives, as the same value read from the settings file would have. Text that is no value of
// that kind stays text, which the typed reads treat as they treat a stored text.
QVariant typedArgument(const QString& key, const QString& text) {
    const SettingKind* kind = SettingKinds::find(key);
    if (!kind) return text;
    const QString t = text.trimmed();
    switch (kind->type) {
    case SettingKind::boolean:
        for (const char* yes : {"YES", "true", "1"})
            if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
        for (const char* no : {"NO", "false", "0"})
            if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
        return text;
    case SettingKind::number:
    case SettingKind::integer: {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d)) return text;
        if (kind->type == SettingKind::integer && d == std::floor(d) && std::abs(d) < 9e15) return qint64(d);
        return d;
    }
    case SettingKind::text:
    case SettingKind::texts:
    case SettingKind::choice:
        break;
    }
    return text;
}
} // namespace

void Settings::setArguments(const QStringList& argv) {
    QVariantMap parsed;
    for (int i = 1; i + 1 < argv.size(); ++i) {
        const QString& a = argv[i];
        if (a.size() < 2 || a[0] != '-' || a[1] == '-') continue;
        QString value = argv[i + 1];
        QVariant v = typedArgument(a.mid(1), value);
        // Lists and dictionaries may be given as JSON.
        if (value.startsWith('[') || value.startsWith('{')) {
            QJsonParseError err{};
            auto doc = QJsonDocument::fromJson(value.toUtf8(), &err);
            if (err.error == QJsonParseError::NoError) v = doc.toVariant();
        }
        parsed.insert(a.mid(1), v);
        ++i;
    }
    QMutexLocker l(&m_lock);
    m_arguments = parsed;
}

bool Settings::isLaunchOnly(const QString& key) {
    const SettingKinds::Other* row = SettingKinds::other(key);
    return row && row->use == SettingKinds::Other::launch;
}

QVariant Settings::argument(const QString& key) const {
    QMutexLocker l(&m_lock);
    return m_arguments.value(key);
}

QVariant Settings::storedObject(const QString& key) const {
    QMutexLocker l(&m_lock);
    return m_stored.value(key);
}

QVariant Settings::object(const QString& key) const {
    QMutexLocker l(&m_lock);
    auto a = m_arguments.constFind(key);
    if (a != m_arguments.constEnd()) return *a;
    if (isLaunchOnly(key)) return {};
    auto s = m_stored.constFind(key);
    if (s != m_stored.constEnd()) return *s;
    return m_registered.value(key);
}

bool Settings::holdsFalse(const QString& key) const {
    QVariant v = object(key);
    return v.typeId() == QMetaType::Bool && !v.toBool();
}

namespace {
bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}
bool isNumeric(const QVariant& v) {
    return v.typeId() == QMetaType::Bool || Variants::isNumber(v);
}

// The leading number of a text, as the platform reads "12abc" as 12 and "abc" as 0; a whole
// number too long for 64 bits reads as the nearest end.
double leadingNumber(const QString& s) {
    const QByteArray b = s.trimmed().toLatin1();
    const double d = std::strtod(b.constData(), nullptr);
    return std::isfinite(d) ? d : 0;
}
qint64 leadingInteger(const QString& s) {
    const QByteArray b = s.trimmed().toLatin1();
    return qint64(std::strtoll(b.constData(), nullptr, 10));
}

// The range a number read for `key` is brought into; none for an absent key, which reads as
// it always has.
const SettingKind* rangeOf(const QString& key, const QVariant& v) {
    const SettingKind* kind = v.isValid() ? SettingKinds::find(key) : nullptr;
    return kind && (kind->type == SettingKind::number || kind->type == SettingKind::integer) ? kind : nullptr;
}
} // namespace

bool Settings::toBool(const QVariant& v) {
    if (isNumeric(v)) return v.toDouble() != 0;
    if (!isText(v)) return false;
    // Y, y, T, t or a non-zero digit after blanks, a sign and leading zeros means true.
    const QString s = v.toString();
    int i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0')
        ++i;
    if (i >= s.size()) return false;
    const QChar c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

qint64 Settings::toInteger(const QVariant& v) {
    if (isNumeric(v)) {
        double d = v.toDouble();
        if (!std::isfinite(d)) return 0;
        if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    if (isText(v)) return leadingInteger(v.toString());
    return 0;
}

double Settings::toNumber(const QVariant& v) {
    if (isNumeric(v)) return v.toDouble();
    if (isText(v)) return leadingNumber(v.toString());
    return 0;
}

QString Settings::toText(const QVariant& v) {
    if (isText(v)) return v.toString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? "1" : "0";
    if (isNumeric(v)) {
        double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return {};
}

bool Settings::boolean(const QString& key) const {
    return toBool(object(key));
}
qint64 Settings::integer(const QString& key) const {
    const QVariant v = object(key);
    const qint64 read = toInteger(v);
    // The range's ends are whole and well inside 64 bits, so the clamped value converts exactly.
    if (const SettingKind* range = rangeOf(key, v)) return qint64(range->clamp(double(read)));
    return read;
}
double Settings::number(const QString& key) const {
    const QVariant v = object(key);
    const double read = toNumber(v);
    if (const SettingKind* range = rangeOf(key, v)) return range->clamp(read);
    return read;
}
QString Settings::string(const QString& key) const {
    const QVariant v = object(key);
    const QString read = toText(v);
    if (!v.isValid()) return read;
    const SettingKinds::Setting* row = SettingKinds::setting(key);
    if (row && row->kind.type == SettingKind::choice && !row->kind.allows(read))
        return row->fallback.toString();
    return read;
}

QVariant Settings::value(const QString& key) const {
    const SettingKinds::Setting* row = SettingKinds::setting(key);
    if (!row) return {};
    if (!contains(key)) return row->fallback;
    switch (row->kind.type) {
    case SettingKind::boolean:
        // A switch that is on until the user turns it off, and not registered, is off only for
        // the Boolean false, as the code that acts on it reads it.
        if (!row->registered && row->fallback.toBool()) return !holdsFalse(key);
        return boolean(key);
    case SettingKind::number:
    case SettingKind::integer:
        return number(key);
    case SettingKind::text:
    case SettingKind::choice:
        return string(key);
    case SettingKind::texts:
        return stringList(key);
    }
    return {};
}

bool Settings::matches(const QStringList& keys, const QString& key) {
    for (const QString& k : keys)
        if (k == key || (k.endsWith(QLatin1Char('.')) && key.startsWith(k))) return true;
    return false;
}

QStringList Settings::stringList(const QString& key) const {
    QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList) return {};
    QStringList out;
    for (const QVariant& e : v.toList()) {
        if (!isText(e)) return {}; // a list with anything but texts is not a list of texts
        out << e.toString();
    }
    return out;
}

QVariantList Settings::list(const QString& key) const {
    QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList) return {};
    return v.toList();
}

QVariantMap Settings::dictionary(const QString& key) const {
    QVariant v = object(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

void Settings::checkDeclared(const QString& key) const {
    if (!m_shared || SettingKinds::declares(key)) return;
    if (undeclaredWrite)
        undeclaredWrite(key);
    else
        qWarning("Settings: \"%s\" is written but not declared in the settings table", qPrintable(key));
}

void Settings::set(const QString& key, const QVariant& value) {
    checkDeclared(key);
    if (!value.isValid()) {
        remove(key);
        return;
    }
    QVariant stored = value;
    if (value.typeId() == QMetaType::QStringList) stored = QVariant(value.toList());
    QVariant before;
    {
        QMutexLocker l(&m_lock);
        auto it = m_stored.constFind(key);
        if (it != m_stored.constEnd() && *it == stored && it->typeId() == stored.typeId()) return;
        if (it != m_stored.constEnd()) before = *it;
        m_stored.insert(key, stored);
    }
    // A value that would make the file too large to load again is refused; one the disk could
    // not take this time holds in memory and goes out with the next write.
    if (save() == Saved::tooLarge) {
        QMutexLocker l(&m_lock);
        if (before.isValid())
            m_stored.insert(key, before);
        else
            m_stored.remove(key);
        return;
    }
    emit changed(key);
}

void Settings::remove(const QString& key) {
    {
        QMutexLocker l(&m_lock);
        if (!m_stored.remove(key)) return;
    }
    save();
    emit changed(key);
}

bool Settings::apply(const QVariantMap& values, const QStringList& removed) {
    QStringList moved;
    QVariantMap before;
    {
        QMutexLocker l(&m_lock);
        before = m_stored;
        for (const QString& key : removed)
            if (m_stored.remove(key)) moved << key;
        for (auto it = values.begin(); it != values.end(); ++it) {
            checkDeclared(it.key());
            QVariant v = it.value();
            if (!v.isValid()) continue;
            if (v.typeId() == QMetaType::QStringList) v = QVariant(v.toList());
            auto old = before.constFind(it.key());
            if (old == before.constEnd() || *old != v || old->typeId() != v.typeId()) moved << it.key();
            m_stored.insert(it.key(), v);
        }
    }
    moved.removeDuplicates();
    if (moved.isEmpty()) return true;
    if (saveAndWait() != Saved::done) {
        QMutexLocker l(&m_lock);
        m_stored = before;
        return false;
    }
    for (const QString& key : moved)
        emit changed(key);
    return true;
}

QStringList Settings::storedKeys() const {
    QMutexLocker l(&m_lock);
    return m_stored.keys();
}

QStringList Settings::keysUnder(const QString& prefix) const {
    QMutexLocker l(&m_lock);
    QStringList out;
    for (const QVariantMap* map : {&m_stored, &m_arguments})
        for (auto it = map->lowerBound(prefix); it != map->constEnd() && it.key().startsWith(prefix); ++it)
            out << it.key();
    out.removeDuplicates();
    return out;
}
