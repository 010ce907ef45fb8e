#pragma once
// An SMC driver that answers from a key table: the JSON file named by RURODIDA_SMC_TABLE, for tests
// and demonstrations. Writes are recorded (and appended as JSON lines to the driver's write log,
// RURODIDA_SMC_WRITE_LOG for the programs' own driver) and change the key's bytes, so a later
// read sees them.
//
// File format, one object:
//   { "keys": { "TC0P": { "type": "sp78", "value": 52.5 },
//               "F0Ac": { "type": "fpe2", "size": 2, "bytes": "1f40" }, … },
//     "order": [ "TC0P", … ],   optional index order; otherwise ascending key code, as a
//                                controller lists them
//     "openFails": false }      true: the driver refuses to open
// Per key: "type" (four characters, padded with blanks), "bytes" (hex) or "value" (a number
// encoded in the type), "size" (default: the bytes' length or the type's width), and injected
// faults: "infoResult" / "readResult" / "writeResult" (result byte), "callFails" (the driver
// call itself fails). "#KEY" is supplied when the table has none.
#include "CSMC/SMCDriver.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <mutex>

class SMCKeyTableDriver : public SMCDriver {
public:
    struct Entry {
        uint32_t code = 0;
        uint32_t type = 0;
        uint32_t size = 0;
        QByteArray bytes; // up to 32
        uint8_t infoResult = 0;
        uint8_t readResult = 0;
        uint8_t writeResult = 0;
        bool callFails = false;
    };
    struct Write {
        QString key;
        QString type;
        uint32_t size = 0;
        QByteArray bytes;
        bool operator==(const Write&) const = default;
    };

    // Null when the file cannot be read or parsed, or asks to refuse opening. An empty write log
    // keeps the writes in memory only.
    static std::shared_ptr<SMCKeyTableDriver> fromFile(const QString& path, QString* error = nullptr,
                                                       const QString& writeLog = {});
    static std::shared_ptr<SMCKeyTableDriver> fromJson(const QByteArray& json, QString* error = nullptr,
                                                       const QString& writeLog = {});
    explicit SMCKeyTableDriver(QList<Entry> entries, QString writeLog = {});

    int call(uint32_t selector, const SMCParam& in, SMCParam& out) override;

    // The bytes a value takes in a type (big-endian integers and fixed point, host-order float);
    // empty for a type this table cannot encode.
    static QByteArray encode(uint32_t type, double value);

    QList<Write> writes() const;
    int calls() const;                // driver calls answered so far
    int calls(uint8_t command) const; // of one command
    void resetCounts();

private:
    mutable std::mutex m_mutex;
    QList<Entry> m_entries; // in index order
    QMap<uint32_t, int> m_byCode;
    QList<Write> m_writes;
    QString m_writeLog;
    QMap<uint8_t, int> m_calls;
    int m_total = 0;
};
