/*
 * Encodes a checkup report as JSON, decodes it again, and derives the verdict lists and the score
 * from its items. Decoding runs downward: fromJson checks the report's own members, groupFromJson
 * each group and itemFromJson each item, and a failure at any depth comes back up as nullopt, so a
 * partly read report never gets out. toJson writes the keys the decoders look for, and both
 * directions take the status words from one table. The score counts the same filtered lists that
 * failures() and warnings() return.
 */
#include "Core/Checkup/CheckupReport.h"

#include "Core/Base/JsonStore.h"

#include <QJsonArray>

namespace {
// The order must match CheckItem::Status: rawValue indexes by the enum's number and fromRawValue
// casts the index back, so index 2 is both "fail" and Status::fail. A new status needs a word here
// and a higher bound in fromRawValue. Changing a word makes reports already saved with the old one
// fail to decode.
const char* const kRaw[] = {"pass", "warn", "fail", "info"};

// Keeps report order, group by group, and returns copies, so editing the result leaves the report
// as it was.
QList<CheckItem> withStatus(const CheckupReport& r, CheckItem::Status s) {
    QList<CheckItem> out;
    for (const CheckGroup& g : r.groups)
        for (const CheckItem& i : g.items)
            if (i.status == s) out.append(i);
    return out;
}

// Every required member present with its JSON type; anything else fails the whole decode.
bool has(const QJsonObject& o, const char* key, QJsonValue::Type type) {
    return o.contains(QLatin1String(key)) && o.value(QLatin1String(key)).type() == type;
}

std::optional<CheckItem> itemFromJson(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    // The types are checked first because QJsonValue::toString gives an empty string for a value
    // of another type, which would hide a damaged item.
    for (const char* key : {"id", "title", "value", "detail", "status"})
        if (!has(o, key, QJsonValue::String)) return std::nullopt;
    const QString idText = o.value("id").toString();
    const QUuid id = QUuid::fromString(idText);
    // QUuid::fromString also reads the form with braces, which is 38 characters long; the length
    // check admits just the plain 36-character form. Text that cannot be parsed gives a null id.
    if (idText.size() != 36 || id.isNull()) return std::nullopt;
    const auto status = CheckItem::fromRawValue(o.value("status").toString());
    if (!status) return std::nullopt;
    CheckItem item;
    item.id = id;
    item.title = o.value("title").toString();
    item.value = o.value("value").toString();
    item.detail = o.value("detail").toString();
    item.status = *status;
    // Section is the one optional member: a missing key or a JSON null leaves it unset, a string
    // sets it, and another type rejects the item.
    const QJsonValue section = o.value("section");
    if (section.isString())
        item.section = section.toString();
    else if (!section.isUndefined() && !section.isNull())
        return std::nullopt;
    return item;
}

std::optional<CheckGroup> groupFromJson(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    if (!has(o, "title", QJsonValue::String) || !has(o, "symbol", QJsonValue::String) ||
        !has(o, "items", QJsonValue::Array))
        return std::nullopt;
    CheckGroup g{o.value("title").toString(), o.value("symbol").toString(), {}};
    for (const QJsonValue& i : o.value("items").toArray()) {
        auto item = itemFromJson(i);
        if (!item) return std::nullopt;
        g.items.append(*item);
    }
    return g;
}
} // namespace

QString CheckItem::rawValue(Status s) {
    return QString::fromLatin1(kRaw[int(s)]);
}

std::optional<CheckItem::Status> CheckItem::fromRawValue(const QString& raw) {
    for (int i = 0; i < 4; ++i)
        if (raw == QLatin1String(kRaw[i])) return Status(i);
    return std::nullopt;
}

CheckItem::Status CheckGroup::worst() const {
    bool warned = false;
    // A failure ends the search at once, but a warning is only remembered, because a failure may
    // still follow it.
    for (const CheckItem& i : items) {
        if (i.status == CheckItem::Status::fail) return CheckItem::Status::fail;
        warned = warned || i.status == CheckItem::Status::warn;
    }
    return warned ? CheckItem::Status::warn : CheckItem::Status::pass;
}

int CheckupReport::score() const {
    // Two failed items, one failed hands-on test and three warnings give 100 - 36 - 12 = 52; nine
    // failures would give -8 and are held at 0. A hands-on test without a verdict is not in the
    // map and costs nothing.
    qint64 fails = failures().size(), warns = warnings().size();
    for (bool passed : manualTests)
        if (!passed) ++fails;
    return int(qMax<qint64>(0, 100 - 12 * fails - 4 * warns));
}

QList<CheckItem> CheckupReport::failures() const {
    return withStatus(*this, CheckItem::Status::fail);
}

QList<CheckItem> CheckupReport::warnings() const {
    return withStatus(*this, CheckItem::Status::warn);
}

QJsonObject CheckupReport::toJson() const {
    QJsonArray groupArray;
    for (const CheckGroup& g : groups) {
        QJsonArray itemArray;
        for (const CheckItem& i : g.items) {
            // The id goes out without braces to give the 36 characters that itemFromJson insists
            // on.
            QJsonObject o{{"id", i.id.toString(QUuid::WithoutBraces).toUpper()},
                          {"title", i.title},
                          {"value", i.value},
                          {"detail", i.detail},
                          {"status", CheckItem::rawValue(i.status)}};
            if (i.section) o.insert("section", *i.section);
            itemArray.append(o);
        }
        groupArray.append(QJsonObject{{"title", g.title}, {"symbol", g.symbol}, {"items", itemArray}});
    }
    QJsonObject tests;
    for (auto it = manualTests.begin(); it != manualTests.end(); ++it)
        tests.insert(it.key(), it.value());
    return {{"date", JsonStore::toReferenceSeconds(date)},
            {"macName", macName},
            {"model", model},
            {"serial", serial},
            {"groups", groupArray},
            {"manualTests", tests}};
}

std::optional<CheckupReport> CheckupReport::fromJson(const QJsonObject& o) {
    if (!has(o, "date", QJsonValue::Double) || !has(o, "macName", QJsonValue::String) ||
        !has(o, "model", QJsonValue::String) || !has(o, "serial", QJsonValue::String) ||
        !has(o, "groups", QJsonValue::Array) || !has(o, "manualTests", QJsonValue::Object))
        return std::nullopt;
    CheckupReport r;
    r.date = JsonStore::fromReferenceSeconds(o.value("date").toDouble());
    r.macName = o.value("macName").toString();
    r.model = o.value("model").toString();
    r.serial = o.value("serial").toString();
    for (const QJsonValue& g : o.value("groups").toArray()) {
        auto group = groupFromJson(g);
        if (!group) return std::nullopt;
        r.groups.append(*group);
    }
    const QJsonObject tests = o.value("manualTests").toObject();
    // Test names are taken as they come, known or not; only a verdict that is not a boolean
    // rejects the report.
    for (auto it = tests.begin(); it != tests.end(); ++it) {
        if (!it.value().isBool()) return std::nullopt;
        r.manualTests.insert(it.key(), it.value().toBool());
    }
    return r;
}
