/*
 * Plays a controller from a JSON table held in memory. fromFile() reads the text, fromJson() turns
 * it into entries in index order, and the constructor maps each key code to its position. call()
 * then serves lookups, reads and writes from those entries, returning the faults the table asks
 * for and keeping a record of the writes it accepts. One mutex guards entries, records and
 * counters, so calls and queries may come from different threads. encode() needs no table and also
 * serves the hwmon driver.
 */
#include "Platform/SMC/SMCKeyTableDriver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QString typeText(uint32_t t) {
    // Takes the code apart from the highest byte down: 0x75693820 becomes "ui8 ", blank included.
    const char c[4] = {char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
    return QString::fromLatin1(c, 4);
}

// The width a type takes when the table gives no size.
uint32_t naturalSize(uint32_t type) {
    // Zero stands for a type with no width known here. An entry of such a type that gives neither
    // bytes nor size then reports a size of 0.
    switch (type) {
    case smcFourCC("sp78"):
    case smcFourCC("fpe2"):
    case smcFourCC("fp88"):
    case smcFourCC("sp87"):
    case smcFourCC("ui16"):
        return 2;
    case smcFourCC("flt "):
    case smcFourCC("ui32"):
        return 4;
    case smcFourCC("ui8 "):
    case smcFourCC("flag"):
        return 1;
    default:
        return 0;
    }
}

// Writes the low n bytes, highest first: 8000 in two bytes is 1f 40. Higher bits are dropped, so
// callers bring the value into range first.
QByteArray be(uint64_t v, int n) {
    QByteArray b(n, 0);
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        b[i] = char(v & 0xFF);
    return b;
}

void appendWriteLog(const QString& path, const SMCKeyTableDriver::Write& w) {
    if (path.isEmpty()) return;
    QFile f(path);
    // A log that cannot be opened is passed over in silence; the write still counts and stays in
    // m_writes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QJsonObject o{{"key", w.key},
                  {"type", w.type},
                  {"size", int(w.size)},
                  {"bytes", QString::fromLatin1(w.bytes.toHex())}};
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
}

} // namespace

QByteArray SMCKeyTableDriver::encode(uint32_t type, double v) {
    // NaN and infinity have no integer form and would get through or upset the conversions below.
    // Callers take the empty result as a failure.
    if (!std::isfinite(v)) return {};
    switch (type) {
    case smcFourCC("sp78"):
        // Clamping comes before the narrowing, so a value out of range stops at the limit instead
        // of wrapping. 52.5 × 256 = 13440 gives 34 80, -1 gives ff 00, and 200 stops at 7f ff,
        // just under 128.
        return be(uint16_t(int16_t(std::lround(std::clamp(v * 256, -32768.0, 32767.0)))), 2);
    case smcFourCC("sp87"):
        return be(uint16_t(int16_t(std::lround(std::clamp(v * 128, -32768.0, 32767.0)))), 2);
    case smcFourCC("fpe2"):
        // Two fraction bits: 2000 × 4 = 8000 gives 1f 40. The cast cuts off what is finer than a
        // quarter, where the signed types round. The limit 16383 × 4 = 65532 still fits 16 bits.
        return be(uint16_t(std::clamp(v, 0.0, 16383.0) * 4), 2);
    case smcFourCC("fp88"):
        return be(uint16_t(std::lround(std::clamp(v, 0.0, 255.99) * 256)), 2);
    case smcFourCC("ui8 "):
    case smcFourCC("flag"):
        return be(uint8_t(std::clamp(v, 0.0, 255.0)), 1);
    case smcFourCC("ui16"):
        return be(uint16_t(std::clamp(v, 0.0, 65535.0)), 2);
    case smcFourCC("ui32"):
        return be(uint32_t(std::clamp(v, 0.0, 4294967295.0)), 4);
    case smcFourCC("flt "): {
        float f = float(v);
        QByteArray b(4, 0);
        std::memcpy(b.data(), &f, 4);
        return b;
    }
    default:
        return {};
    }
}

std::shared_ptr<SMCKeyTableDriver> SMCKeyTableDriver::fromFile(const QString& path, QString* error,
                                                               const QString& writeLog) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    return fromJson(f.readAll(), error, writeLog);
}

std::shared_ptr<SMCKeyTableDriver> SMCKeyTableDriver::fromJson(const QByteArray& json, QString* error,
                                                               const QString& writeLog) {
    // Every refusal leaves through here, so the caller gets null together with a reason, if it
    // passed a place for one.
    auto fail = [&](const QString& why) -> std::shared_ptr<SMCKeyTableDriver> {
        if (error) *error = why;
        return nullptr;
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (!doc.isObject()) return fail("not a JSON object: " + pe.errorString());
    const QJsonObject root = doc.object();
    if (root.value("openFails").toBool()) return fail("the table refuses to open");
    const QJsonObject keys = root.value("keys").toObject();

    // Names listed in "order" but absent from "keys" are skipped, and a repeated name counts once.
    // Keys that "order" leaves out follow after it, so none is lost.
    QStringList order;
    for (const QJsonValue& v : root.value("order").toArray())
        if (keys.contains(v.toString()) && !order.contains(v.toString())) order.append(v.toString());
    QStringList rest;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (!order.contains(it.key())) rest.append(it.key());
    // Without an order the table lists keys as a controller does: by ascending key code.
    std::sort(rest.begin(), rest.end(),
              [](const QString& a, const QString& b) { return a.toLatin1() < b.toLatin1(); });
    order += rest;

    QList<Entry> entries;
    for (const QString& name : order) {
        const QByteArray k = name.toLatin1();
        // One bad name refuses the whole table, as a code is made of exactly four characters.
        if (k.size() != 4) return fail("key '" + name + "' is not four characters");
        const QJsonObject o = keys.value(name).toObject();
        Entry e;
        e.code = smcFourCC(k.constData());
        const QByteArray t = o.value("type").toString().toLatin1().leftJustified(4, ' ', true);
        e.type = smcFourCC(t.constData());
        // When an entry has both, "bytes" wins and "value" is ignored. With neither, the entry has
        // no bytes and a read of it succeeds without copying anything.
        if (o.contains("bytes")) {
            e.bytes = QByteArray::fromHex(o.value("bytes").toString().toLatin1());
        } else if (o.contains("value")) {
            e.bytes = encode(e.type, o.value("value").toDouble());
            if (e.bytes.isEmpty()) return fail("cannot encode a value for '" + name + "' of type " + t);
        }
        // Taken before the bytes are cut to 32, so an entry may report a larger size than it
        // holds; call() refuses writes to such a key.
        e.size = o.contains("size") ? uint32_t(o.value("size").toInt())
                                    : (e.bytes.isEmpty() ? naturalSize(e.type) : e.bytes.size());
        e.bytes = e.bytes.left(32);
        e.infoResult = uint8_t(o.value("infoResult").toInt());
        e.readResult = uint8_t(o.value("readResult").toInt());
        e.writeResult = uint8_t(o.value("writeResult").toInt());
        e.callFails = o.value("callFails").toBool();
        entries.append(e);
    }
    if (!keys.contains(kSMCKeyCountKey)) {
        Entry n;
        n.code = smcFourCC(kSMCKeyCountKey);
        n.type = smcFourCC("ui32");
        n.size = 4;
        // Two keys in the table give 3, as the supplied entry counts itself. It goes to index 0
        // and moves the others up by one, whatever "order" says. A count the table brings itself
        // is left as written.
        n.bytes = be(uint32_t(entries.size() + 1), 4);
        entries.prepend(n);
    }
    return std::make_shared<SMCKeyTableDriver>(entries, writeLog);
}

SMCKeyTableDriver::SMCKeyTableDriver(QList<Entry> entries, QString writeLog)
    : m_entries(std::move(entries)), m_writeLog(std::move(writeLog)) {
    // The positions stay valid because entries are never added, removed or moved after this; a
    // write changes only an entry's bytes.
    for (int i = 0; i < m_entries.size(); ++i)
        m_byCode.insert(m_entries[i].code, i);
}

int SMCKeyTableDriver::call(uint32_t selector, const SMCParam& in, SMCParam& out) {
    std::lock_guard g(m_mutex);
    // Counted before any check, so calls that fail or name an unknown key are included.
    ++m_total;
    ++m_calls[in.command];
    if (selector != kSMCStructSelector) return 1;
    if (in.command == kSMCKeyAtIndex) {
        if (in.index < 0 || in.index >= m_entries.size()) {
            out.result = kSMCKeyNotFound;
            return 0;
        }
        out.key = m_entries[in.index].code;
        return 0;
    }
    const int at = m_byCode.value(in.key, -1);
    if (at < 0) {
        out.result = kSMCKeyNotFound;
        return 0;
    }
    Entry& e = m_entries[at];
    // Affects only calls that name the key: asking for the key at its index still returns its
    // code.
    if (e.callFails) return 1;
    switch (in.command) {
    case kSMCKeyInfo:
        if (e.infoResult) {
            out.result = e.infoResult;
            return 0;
        }
        out.keyInfo.dataSize = e.size;
        out.keyInfo.dataType = e.type;
        return 0;
    case kSMCReadKey:
        if (e.readResult) {
            out.result = e.readResult;
            return 0;
        }
        // Copies the least of the size asked for, 32 and the bytes held. Asking for 4 where 2 are
        // stored fills 2 and leaves the rest of out.bytes as it was.
        std::memcpy(out.bytes, e.bytes.constData(),
                    std::min<size_t>(std::min<uint32_t>(in.keyInfo.dataSize, 32), e.bytes.size()));
        return 0;
    case kSMCWriteKey: {
        // An injected result takes precedence over the size check. The limit of 32 also bounds the
        // copy made from in.bytes below.
        if (e.writeResult || in.keyInfo.dataSize != e.size || e.size > 32) {
            out.result = e.writeResult ? e.writeResult : 0x85;
            return 0;
        }
        const char k[4] = {char(in.key >> 24), char(in.key >> 16), char(in.key >> 8), char(in.key)};
        Write w{QString::fromLatin1(k, 4), typeText(e.type), e.size,
                QByteArray(reinterpret_cast<const char*>(in.bytes), int(e.size))};
        e.bytes = w.bytes;
        m_writes.append(w);
        // Still under the lock, so the log's lines keep the order of m_writes.
        appendWriteLog(m_writeLog, w);
        return 0;
    }
    default:
        out.result = 0x82;
        return 0;
    }
}

QList<SMCKeyTableDriver::Write> SMCKeyTableDriver::writes() const {
    std::lock_guard g(m_mutex);
    // Returns a copy made under the lock, which the caller can go through while further writes
    // arrive.
    return m_writes;
}

int SMCKeyTableDriver::calls() const {
    std::lock_guard g(m_mutex);
    return m_total;
}

int SMCKeyTableDriver::calls(uint8_t command) const {
    std::lock_guard g(m_mutex);
    // A command not seen since the last reset gives 0.
    return m_calls.value(command);
}

void SMCKeyTableDriver::resetCounts() {
    std::lock_guard g(m_mutex);
    // Clears the counters only; recorded writes and changed key bytes remain.
    m_calls.clear();
    m_total = 0;
}
