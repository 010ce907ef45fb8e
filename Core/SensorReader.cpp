/*
 * Gives sensor groups their display text and fixed order, and repacks a snapshot's typed lists and
 * optional readings as QVariants. The list accessors share one template and the single values
 * share one helper, so a missing reading is passed on the same way by each of them.
 */
#include "Core/SensorReader.h"

QString Sensor::rawValue(Group g) {
    switch (g) {
    case Group::cpu:
        return "CPU";
    case Group::gpu:
        return "GPU";
    case Group::memory:
        return "Memory";
    case Group::storage:
        return "Storage";
    case Group::battery:
        return "Battery";
    case Group::board:
        return "Logic board";
    case Group::ambient:
        return "Case & ambient";
    case Group::other:
        return "Other";
    }
    // Reached only by a value outside the cases above, such as an integer cast to Group.
    return "Other";
}
const QList<Sensor::Group>& Sensor::allGroups() {
    static const QList<Group> all{Group::cpu,     Group::gpu,   Group::memory,  Group::storage,
                                  Group::battery, Group::board, Group::ambient, Group::other};
    return all;
}
// Takes the first reading with this key; without one the result is empty, which stays distinct
// from 0 watts.
std::optional<double> SensorSnapshot::systemWatts() const {
    for (const PowerReading& p : power)
        if (p.key == "PSTR") return p.value;
    return std::nullopt;
}
// Wraps a copy of each element, so T must be a type Qt's meta-object system knows.
template <typename T> static QVariantList toVariants(const QList<T>& list) {
    QVariantList out;
    out.reserve(list.size());
    for (const T& v : list)
        out.append(QVariant::fromValue(v));
    return out;
}
// Tests presence, not value: 0.0 stays a number, while an empty optional becomes an invalid
// QVariant.
static QVariant optionalValue(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}
QVariantList SensorSnapshot::powerList() const {
    return toVariants(power);
}
QVariantList SensorSnapshot::sensorList() const {
    return toVariants(sensors);
}
QVariantList SensorSnapshot::fanList() const {
    return toVariants(fans);
}
QVariant SensorSnapshot::cpuTempValue() const {
    return optionalValue(cpuTemp);
}
QVariant SensorSnapshot::gpuTempValue() const {
    return optionalValue(gpuTemp);
}
QVariant SensorSnapshot::systemWattsValue() const {
    return optionalValue(systemWatts());
}
SensorSnapshot SensorReader::read() {
    return {};
}
const QMap<QString, QString>& SensorReader::labels() {
    static const QMap<QString, QString> m;
    return m;
}
QString SensorReader::label(const QString& key) {
    return "Sensor " + key;
}
Sensor::Group SensorReader::group(const QString&) {
    return Sensor::Group::other;
}
void SensorReader::discover() {
    m_discovered = true;
}
