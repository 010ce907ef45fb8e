#pragma once
// SensorReader turns the SMC into one SensorSnapshot per monitor tick: the temperature sensors
// with labels and groups, the fans, the power readings and the processor and GPU headlines.
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct Sensor {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(Group group MEMBER group)
    Q_PROPERTY(QString groupTitle READ groupTitle)
    Q_PROPERTY(double value MEMBER value)
public:
    // Listed in this order; the raw value (groupTitle) is the group's display title.
    enum class Group { cpu, gpu, memory, storage, battery, board, ambient, other };
    Q_ENUM(Group)

    QString key;
    QString label;
    Group group = Group::other;
    double value = 0; // °C

    static QString rawValue(Group g);
    static const QList<Group>& allGroups();
    QString groupTitle() const { return rawValue(group); }
    QString id() const { return key; }
    bool operator==(const Sensor&) const = default;
};

struct PowerReading {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double value MEMBER value)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(bool wholeSystem READ wholeSystem)
public:
    QString key;
    QString label;
    double value = 0;
    QString unit; // "W", "V" or "A"
    QString id() const { return key; }
    // The reading of the whole system's draw (SMCKeys::kSystemPower).
    bool wholeSystem() const;
    bool operator==(const PowerReading&) const = default;
};

struct Fan {
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(double rpm MEMBER rpm)
    Q_PROPERTY(double min MEMBER min)
    Q_PROPERTY(double max MEMBER max)
    Q_PROPERTY(bool gpu MEMBER gpu)
public:
    int id = 0; // the fan number from 0, also its SMC index
    double rpm = 0;
    double min = 0; // 0 and 0 when the fan reports no limits
    double max = 0;
    bool gpu = false; // a graphics card's own fan, not one of the machine's
    bool operator==(const Fan&) const = default;
};

// What sets a fan apart among the snapshot's fans, when anything does: "GPU fan" for a graphics
// card's own, "Left fan" and "Right fan" when the machine has exactly two of its own. Empty
// otherwise: each screen then numbers the fan its own way.
QString fanPlaceName(const Fan& fan, const QList<Fan>& fans);

struct SensorSnapshot {
    Q_GADGET
    Q_PROPERTY(QVariantList power READ powerList)
    Q_PROPERTY(QVariantList sensors READ sensorList)
    Q_PROPERTY(QVariantList fans READ fanList)
    // undefined in QML when absent
    Q_PROPERTY(QVariant cpuTemp READ cpuTempValue)
    Q_PROPERTY(QVariant gpuTemp READ gpuTempValue)
    Q_PROPERTY(QVariant systemWatts READ systemWattsValue)
public:
    QList<PowerReading> power;
    QList<Sensor> sensors;
    QList<Fan> fans;
    std::optional<double> cpuTemp;
    std::optional<double> gpuTemp;

    // The whole system's power reading (SMCKeys::kSystemPower), when there is one.
    std::optional<double> systemWatts() const;

    QVariantList powerList() const;
    QVariantList sensorList() const;
    QVariantList fanList() const;
    QVariant cpuTempValue() const;
    QVariant gpuTempValue() const;
    QVariant systemWattsValue() const;
    bool operator==(const SensorSnapshot&) const = default;
};

struct SMCConnection;

class SensorReader {
public:
    struct Options {
        // The connection every SMC call goes through; it must outlive the reader. Null: the
        // application's own.
        SMCConnection* smc = nullptr;
    };
    // Reads between two looks for a controller that could not be opened.
    static constexpr int kLookAgainEvery = 30;

    SensorReader();
    explicit SensorReader(Options options);

    // Blocking, never fails; the first call discovers the temperature keys.
    SensorSnapshot read();

    static const QMap<QString, QString>& labels();
    static QString label(const QString& key);
    static Sensor::Group group(const QString& key);

    // Read-only views of the discovery state, for tests and the developers' dump.
    const QStringList& keys() const { return m_keys; }
    bool discovered() const { return m_discovered; }
    int fanCount() const { return m_fanCount; }

private:
    void discover();
    bool readKey(const QString& key, double* v);

    SMCConnection* m_smc;
    QStringList m_keys;
    bool m_discovered = false;
    int m_fanCount = 0;
    bool m_openFailed = false; // discovery found no SMC to open; a later read looks again
    int m_readsSinceLook = 0;
};

Q_DECLARE_METATYPE(Sensor)
Q_DECLARE_METATYPE(PowerReading)
Q_DECLARE_METATYPE(Fan)
Q_DECLARE_METATYPE(SensorSnapshot)
