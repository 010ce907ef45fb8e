#pragma once
// The fifteen views of a scan the storage screen offers as chips, in chip order.
#include <QList>
#include <QString>
#include <optional>

class Settings;

class StorageMode {
public:
    enum Case {
        sunburst,
        treemap,
        icicle,
        bars,
        explorer,
        categories,
        types,
        largest,
        age,
        unused,
        sizes,
        timeline,
        duplicates,
        hogs,
        drives
    };
    constexpr StorageMode(Case c = sunburst) : m_case(c) {}
    constexpr operator Case() const { return m_case; }

    static const QList<StorageMode>& allCases();
    // The exact title, case and all; anything else is no mode.
    static std::optional<StorageMode> fromRawValue(const QString& raw);
    // "storageMode" as the screen reads it when it is built: sunburst when missing or unknown.
    static StorageMode fromSettings(const Settings& settings);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString symbol() const;
    QString tooltip() const;
    // The views that need no scan: shown in every state of the scanner.
    bool needsScan() const { return m_case != hogs && m_case != drives && m_case != explorer; }

private:
    Case m_case;
};
