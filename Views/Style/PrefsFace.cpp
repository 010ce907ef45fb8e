/*
 * Serves the settings table as properties of `PrefsFace`, reading from and writing to the shared
 * `Settings` without keeping copies. A change reported by the store is turned into the signal of
 * the property concerned, so a write from anywhere reaches the bindings the same way.
 */
#include "Views/Style/PrefsFace.h"

#include "Core/Base/Settings.h"
#include "Views/SharedForQml.h"

#include <QHash>
#include <QJSEngine>
#include <cmath>

namespace {
using Signal = void (PrefsFace::*)();

// Built once from the settings table, one entry per fixed key; the key strings must be those
// `Settings::changed` reports, or the lookup finds nothing.
const QHash<QString, Signal>& notifiers() {
    static const QHash<QString, Signal> table = {
#define FLAG(name, key, fallback, reg) {QStringLiteral(key), &PrefsFace::name##Changed},
#define NUMBER(name, key, lower, upper, fallback, reg) {QStringLiteral(key), &PrefsFace::name##Changed},
#define WHOLE(name, key, lower, upper, fallback, reg) {QStringLiteral(key), &PrefsFace::name##Changed},
#define CHOICE(name, key, fallback, reg, choices) {QStringLiteral(key), &PrefsFace::name##Changed},
#define TEXT(name, key, fallback) {QStringLiteral(key), &PrefsFace::name##Changed},
#define TEXTS(name, key) {QStringLiteral(key), &PrefsFace::name##Changed},
#include "Core/Base/Settings.def"
    };
    return table;
}
} // namespace

PrefsFace& PrefsFace::shared() {
    static PrefsFace* face = new PrefsFace;
    return *face;
}

PrefsFace* PrefsFace::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

PrefsFace::PrefsFace(QObject* parent) : QObject(parent) {
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        // A key without an entry gives a null pointer and no signal is sent.
        if (const Signal s = notifiers().value(key)) (this->*s)();
    });
}

QVariant PrefsFace::read(const char* key) {
    return Settings::shared().value(QLatin1String(key));
}

void PrefsFace::write(const char* key, const QVariant& value) {
    Settings::shared().set(QLatin1String(key), value);
}

void PrefsFace::writeWhole(const char* key, double value) {
    // The finite test comes first because rounding NaN or an infinity to an integer has no defined
    // result. 7.4 is stored as 7, 7.5 as 8.
    if (std::isfinite(value)) write(key, qint64(std::llround(value)));
}
