#pragma once
// The settings of the table (Core/Base/Settings.def) as the QML singleton `Prefs`: a property per
// setting, named as in the table, each with its own change signal, so a binding on
// `Prefs.sidebarWidth` reads again when that setting changes and at no other time. A property
// reads in its setting's own kind and range (the table's default while nothing is stored);
// assigning it stores the setting.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class Prefs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // One include only: moc reads a file once per header. Each row gives its property, its read,
    // its write and its change signal.
#define PREFS_ROW(type, name, key, store)                                                                    \
    Q_PROPERTY(type name READ name WRITE set_##name NOTIFY name##Changed)                                    \
public:                                                                                                      \
    type name() const {                                                                                      \
        return qvariant_cast<type>(read(key));                                                               \
    }                                                                                                        \
    void set_##name(const type& v) {                                                                         \
        store(key, v);                                                                                       \
    }                                                                                                        \
    Q_SIGNAL void name##Changed();
#define FLAG(name, key, fallback, reg) PREFS_ROW(bool, name, key, write)
#define NUMBER(name, key, lower, upper, fallback, reg) PREFS_ROW(double, name, key, write)
#define WHOLE(name, key, lower, upper, fallback, reg) PREFS_ROW(double, name, key, writeWhole)
#define CHOICE(name, key, fallback, reg, choices) PREFS_ROW(QString, name, key, write)
#define TEXT(name, key, fallback) PREFS_ROW(QString, name, key, write)
#define TEXTS(name, key) PREFS_ROW(QStringList, name, key, write)
    // A family is a map from each name of the user's own that has a value to that value;
    // `set_name(member, value)` stores one of them.
#define FAMILY(name, prefix, suffix, type, lower, upper)                                                     \
    Q_PROPERTY(QVariantMap name READ name NOTIFY name##Changed)                                              \
public:                                                                                                      \
    QVariantMap name() const {                                                                               \
        return family(prefix, suffix);                                                                       \
    }                                                                                                        \
    Q_INVOKABLE void set_##name(const QString& member, const QVariant& v) {                                  \
        write(prefix + member + suffix, v);                                                                  \
    }                                                                                                        \
    Q_SIGNAL void name##Changed();
#include "Core/Base/Settings.def"
#undef PREFS_ROW

public:
    static Prefs* create(QQmlEngine*, QJSEngine*);
    static Prefs& shared();
    // Whether the setting was given on the command line for this run, where it wins over
    // whatever the screen stores.
    Q_INVOKABLE bool givenAtLaunch(const QString& key) const;
    // The settings of the table given on the command line, by key.
    Q_INVOKABLE QStringList givenAtLaunchKeys() const;

private:
    explicit Prefs(QObject* parent = nullptr);
    static QVariant read(const char* name);
    static QVariantMap family(const char* prefix, const char* suffix);
    static void write(const QString& name, const QVariant& value);
    static void writeWhole(const char* name, double value);
};
