#pragma once
// The user's settings: typed values kept as one JSON object, a table of registered defaults,
// and values given on the command line (`-key value`), which win and are never written back.
// The keys, their kinds and defaults are the table in Settings.def (SettingKinds.h). The file
// is written whole and atomically on a queue of its own, in the order of the changes.
#include "Core/Base/JsonStore.h"
#include "Core/Base/SettingKinds.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>
#include <type_traits>

class Settings : public QObject {
    Q_OBJECT
public:
    static Settings& shared();
    // A store on its own file (tests); the shared one uses AppPaths::configDir()/settings.json.
    explicit Settings(const QString& filePath, QObject* parent = nullptr);
    // Waits for this store's last write.
    ~Settings() override;

    void registerDefaults(const QVariantMap& defaults);
    // Parses `-key value` pairs; the first element (the program) is skipped.
    void setArguments(const QStringList& argv);

    // The value as stored: command line, then stored, then registered; invalid when absent.
    // Keys that only act at launch come from the command line alone.
    QVariant object(const QString& key) const;
    QVariant storedObject(const QString& key) const;
    QVariant argument(const QString& key) const;
    bool contains(const QString& key) const { return object(key).isValid(); }
    // True only when the value is the Boolean false (not text, not a number).
    bool holdsFalse(const QString& key) const;

    // Typed reads with the conversions the platform's user defaults make; a number of a key of
    // known range (SettingKinds) is brought into that range, and a text of a choice setting
    // that is none of its choices reads as the setting's default.
    bool boolean(const QString& key) const;
    qint64 integer(const QString& key) const;
    double number(const QString& key) const;
    QString string(const QString& key) const;
    QStringList stringList(const QString& key) const;
    // A key of the table read in its own kind (Boolean, number, text, list of texts), the
    // table's default while nothing is stored; invalid for a key the table does not know.
    QVariant value(const QString& key) const;
    QVariantList list(const QString& key) const;
    QVariantMap dictionary(const QString& key) const;

    // A value that would make the file too large to load again is refused and changes nothing.
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Stores `values` and removes `removed` in one atomic write, waited for, then says `changed`
    // for each key whose value moved. When the write fails nothing changes and it returns false.
    bool apply(const QVariantMap& values, const QStringList& removed = {});
    QStringList storedKeys() const;
    // The keys stored or given on the command line that start with `prefix`.
    QStringList keysUnder(const QString& prefix) const;
    // Returns once every write asked for so far is on disk (or was refused by it).
    void flush() const;

    // Calls `fn` (with the key, when it takes one) after each change of one of `keys`, for as
    // long as `context` lives. A key ending in "." stands for every key under it.
    template <typename Fn> QMetaObject::Connection watch(QStringList keys, const QObject* context, Fn fn) {
        return connect(this, &Settings::changed, context,
                       [keys = std::move(keys), fn = std::move(fn)](const QString& key) {
                           if (!matches(keys, key)) return;
                           if constexpr (std::is_invocable_v<Fn, const QString&>)
                               fn(key);
                           else
                               fn();
                       });
    }
    static bool matches(const QStringList& keys, const QString& key);
    QString filePath() const { return m_file.path(); }

    static bool isLaunchOnly(const QString& key);
    // Called for a write to the shared store of a key the table does not declare; it says so on
    // the standard error, and the tests make it a failure.
    static inline void (*undeclaredWrite)(const QString& key) = nullptr;

    // Conversions shared with anything that reads loosely typed values.
    static bool toBool(const QVariant& v);
    static qint64 toInteger(const QVariant& v);
    static double toNumber(const QVariant& v);
    static QString toText(const QVariant& v);

signals:
    void changed(const QString& key);

private:
    enum class Saved { done, failed, tooLarge };
    void load();
    QByteArray encoded() const;
    // Hands the file to the queue; the caller goes on.
    Saved save() const;
    // Writes the file and waits for it: an import or a reset says whether it was saved.
    Saved saveAndWait() const;

    void checkDeclared(const QString& key) const;

    JsonStore::File m_file;
    bool m_shared = false; // the program's own store, where every key is declared
    // The write the queue still has to make; an older one still waiting is skipped.
    std::shared_ptr<std::atomic<quint64>> m_latestWrite = std::make_shared<std::atomic<quint64>>(0);
    mutable QMutex m_lock;
    QVariantMap m_stored;
    QVariantMap m_registered;
    QVariantMap m_arguments;
};
