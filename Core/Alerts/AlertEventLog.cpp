/*
 * Turns alert events into JSON and back and keeps the list in memory in step with its file. The
 * constructor makes the folder and loads the log; from then on `add` rewrites the whole file from
 * the list, and `clear` removes the file rather than writing an empty array. Loading is all or
 * nothing, since the list is replaced after the last element has decoded.
 */
#include "Core/Alerts/AlertEventLog.h"

#include "Core/Alerts/AlertRules.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace {
QJsonObject encode(const AlertEvent& e) {
    return {{"id", e.idText()},
            {"date", JsonStore::toReferenceSeconds(e.date)},
            {"ruleID", e.ruleID},
            {"title", e.title},
            {"body", e.body}};
}

std::optional<AlertEvent> decode(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    // `toString` would turn a number or a missing field into an empty text without complaint, so
    // the types are checked first.
    for (const char* text : {"id", "ruleID", "title", "body"})
        if (!o.value(text).isString()) return std::nullopt;
    if (!o.value("date").isDouble()) return std::nullopt;
    AlertEvent e;
    e.id = QUuid::fromString(o.value("id").toString());
    // A text that is no UUID parses to the null id.
    if (e.id.isNull()) return std::nullopt;
    e.date = JsonStore::fromReferenceSeconds(o.value("date").toDouble());
    e.ruleID = o.value("ruleID").toString();
    e.title = o.value("title").toString();
    e.body = o.value("body").toString();
    return e;
}
} // namespace

QString AlertEvent::symbol() const {
    const AlertRule* r = AlertRules::find(ruleID);
    return r ? r->symbol : QStringLiteral("bell");
}

AlertEventLog::AlertEventLog(const QString& path) : m_path(path), m_file(path) {
    Platform::makeFolders(QFileInfo(m_path).absolutePath());
    load();
}

void AlertEventLog::add(const AlertEvent& event) {
    m_events.prepend(event);
    // `load` does not apply the cap, so a longer file is cut back here, by the next event.
    while (m_events.size() > maxEvents)
        m_events.removeLast();
    write();
}

void AlertEventLog::clear() {
    m_events.clear();
    // The list is already empty here, even when the file may not be touched and stays.
    if (m_file.mayWrite()) Platform::removeFile(m_path);
}

void AlertEventLog::load() {
    const JsonStore::LoadResult r = m_file.load();
    if (!r.ok()) return;
    if (!r.document.isArray()) {
        m_file.setAside();
        return;
    }
    QList<AlertEvent> events;
    for (const QJsonValue& v : r.document.array()) {
        std::optional<AlertEvent> e = decode(v);
        // One element that does not decode spoils the log: it is kept aside, never overwritten.
        if (!e) {
            m_file.setAside();
            return;
        }
        events.append(*e);
    }
    m_events = events;
}

void AlertEventLog::write() {
    QJsonArray a;
    for (const AlertEvent& e : m_events)
        a.append(encode(e));
    // Only its owner reads the log: the public-address events hold the addresses.
    m_file.write(QJsonDocument(a), false, 0600);
}
